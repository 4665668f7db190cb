#pragma once
// The catalogue preview: one part, component or model file shown turning in
// a small window. A reduced twin of the scene object with its own device,
// its own body and component arrays, the system textures only, a fixed
// camera, one spot light, white world axes and the bodies.

#include <memory>

#include "model/SceneRecords.h"
#include "platform/gl/GlDevice.h"
#include "scene3d/DeviceSetup.h"
#include "scene3d/Textures.h"

struct Szenentext;

class CD3DrawPreview {
 public:
  CD3DrawPreview();
  virtual ~CD3DrawPreview();
  CD3DrawPreview(const CD3DrawPreview&) = delete;
  CD3DrawPreview& operator=(const CD3DrawPreview&) = delete;

  HRESULT InitD3D(Zielfenster* fenster);
  HRESULT InitRenderStates();
  HRESULT DrawScene();
  // Font anew and a device reset to the preview window's present size.
  HRESULT RecreateFont();
  void EntferneElemente();
  void ReleaseD3D();
  HRESULT LadeSystemtexturen();
  void ReleaseSystemtexturen();

  // Arrays for the catalogue's preview data; false when they cannot be had.
  bool LegeElementeAn(int koerper, int komponenten);
  // Builds the mesh of a preview body, placed along the preview's bases.
  HRESULT CreatePartMesh(int koerper);
  HRESULT DrawKoerper(Koerperdaten& koerper);
  HRESULT Draw3DText(const Szenentext& text);
  // World mesh and world box of a preview body from its model mesh; bases
  // are looked up in the preview's arrays.
  void TransformiereMeshInWelt(Koerperdaten& koerper);
  void ReleaseMeshes();

  std::unique_ptr<Direct3D9> Direct3D;
  IDirect3DDevice9* Device = nullptr;
  Feld<Koerperdaten> Vorschaukoerper;
  Feld<Komponentendaten> Vorschaukomponenten;
  std::int32_t Koerperanzahl = 0;
  std::int32_t Komponentenanzahl = 0;
  D3DPRESENT_PARAMETERS PresentParameter;
  Texturfeld SystemTexturen;
  std::uint8_t Hintergrundfarbe[3] = {204, 204, 204};
  D3DXVECTOR3 Augpunkt{500, 500, 500};
  D3DXVECTOR3 Zielpunkt{10, 0, 0};
  float Szenenausdehnung[6] = {0, 400, 0, 400, 0, 400};
  float KameraOben = 1.0f;
  D3DLIGHT9 Licht;
  std::unique_ptr<GlFont> Schrift;

 private:
  bool Weltmatrix(const Koerperdaten& koerper, D3DXMATRIX& w) const;
};
