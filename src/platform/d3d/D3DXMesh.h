#pragma once
// CPU meshes in the D3DX manner: a vertex buffer in a flexible vertex format,
// 16-bit (or, with D3DXMESH_32BIT, 32-bit) triangle indices and one attribute
// id per face. Uploading to the GPU is the renderer's business; DrawSubset only
// finds the faces of a subset and hands them to the installed drawer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d/D3DXMath.h"

using HRESULT = std::int32_t;

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT D3D_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT D3DERR_INVALIDCALL = static_cast<HRESULT>(0x8876086Cu);
inline constexpr HRESULT D3DERR_NOTAVAILABLE = static_cast<HRESULT>(0x8876086Au);
// Malformed mesh file content.
inline constexpr HRESULT D3DXERR_INVALIDDATA = static_cast<HRESULT>(0x88760B59u);

// Flexible vertex format: the components come in this order in a vertex.
inline constexpr DWORD D3DFVF_XYZ = 0x002;
inline constexpr DWORD D3DFVF_XYZRHW = 0x004;
inline constexpr DWORD D3DFVF_NORMAL = 0x010;
inline constexpr DWORD D3DFVF_PSIZE = 0x020;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_SPECULAR = 0x080;
inline constexpr DWORD D3DFVF_TEX0 = 0x000;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
inline constexpr DWORD D3DFVF_TEX2 = 0x200;
inline constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xf00;
inline constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
inline constexpr DWORD D3DFVF_POSITION_MASK = 0x00e;

// Mesh options. Only D3DXMESH_32BIT changes anything here; the memory pool
// flags are kept so callers can pass them through.
inline constexpr DWORD D3DXMESH_32BIT = 0x001;
inline constexpr DWORD D3DXMESH_VB_SYSTEMMEM = 0x010;
inline constexpr DWORD D3DXMESH_VB_MANAGED = 0x020;
inline constexpr DWORD D3DXMESH_VB_WRITEONLY = 0x040;
inline constexpr DWORD D3DXMESH_VB_DYNAMIC = 0x080;
inline constexpr DWORD D3DXMESH_IB_SYSTEMMEM = 0x100;
inline constexpr DWORD D3DXMESH_IB_MANAGED = 0x200;
inline constexpr DWORD D3DXMESH_IB_WRITEONLY = 0x400;
inline constexpr DWORD D3DXMESH_IB_DYNAMIC = 0x800;
inline constexpr DWORD D3DXMESH_SYSTEMMEM = 0x110;
inline constexpr DWORD D3DXMESH_MANAGED = 0x220;
inline constexpr DWORD D3DXMESH_WRITEONLY = 0x440;
inline constexpr DWORD D3DXMESH_DYNAMIC = 0x880;

// OptimizeInplace flags. ATTRSORT sorts faces by attribute id (stable, so the
// file's face order is kept within each subset) and builds the attribute table.
inline constexpr DWORD D3DXMESHOPT_COMPACT = 0x01000000;
inline constexpr DWORD D3DXMESHOPT_ATTRSORT = 0x02000000;
inline constexpr DWORD D3DXMESHOPT_VERTEXCACHE = 0x04000000;
inline constexpr DWORD D3DXMESHOPT_STRIPREORDER = 0x08000000;
inline constexpr DWORD D3DXMESHOPT_IGNOREVERTS = 0x10000000;
inline constexpr DWORD D3DXMESHOPT_DONOTSPLIT = 0x20000000;

inline constexpr DWORD D3DLOCK_READONLY = 0x010;
inline constexpr DWORD D3DLOCK_DISCARD = 0x2000;
inline constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;

// Byte size of one vertex of the format (0 for formats without a position).
UINT D3DXGetFVFVertexSize(DWORD fvf);

struct IDirect3DDevice9;  // the renderer's device; meshes here never need it

struct D3DXATTRIBUTERANGE {
  DWORD AttribId = 0;
  DWORD FaceStart = 0;
  DWORD FaceCount = 0;
  DWORD VertexStart = 0;
  DWORD VertexCount = 0;
};

// A material of a loaded mesh; the texture name points into the material
// buffer (null when the material names none) and is a bare file name.
struct D3DXMATERIAL {
  D3DMATERIAL9 MatD3D;
  char* pTextureFilename = nullptr;
};

// Reference-counted byte buffer (material lists, adjacency, remaps).
class ID3DXBuffer {
 public:
  void* GetBufferPointer() { return data_.data(); }
  DWORD GetBufferSize() const { return static_cast<DWORD>(data_.size()); }
  DWORD AddRef() { return ++refs_; }
  DWORD Release();

 private:
  friend HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** out);
  explicit ID3DXBuffer(std::size_t size);
  ~ID3DXBuffer();
  std::vector<unsigned char> data_;
  DWORD refs_ = 1;
};

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** out);

class ID3DXMesh;

// What DrawSubset hands to the renderer: the mesh and the face range of the
// subset (one call per contiguous run of faces with that attribute id).
using D3DXSubsetDrawer = std::function<void(ID3DXMesh& mesh, DWORD attribId, DWORD faceStart, DWORD faceCount)>;
// Installs the drawer used by every DrawSubset (empty: nothing is drawn).
void D3DXSetSubsetDrawer(D3DXSubsetDrawer drawer);

class ID3DXMesh {
 public:
  DWORD AddRef() { return ++refs_; }
  DWORD Release();  // returns the remaining count; deletes the mesh at 0

  DWORD GetNumFaces() const { return numFaces_; }
  DWORD GetNumVertices() const { return numVertices_; }
  DWORD GetFVF() const { return fvf_; }
  DWORD GetOptions() const { return options_; }
  DWORD GetNumBytesPerVertex() const { return stride_; }
  HRESULT GetDevice(IDirect3DDevice9** device) const;

  // Locks hand out the buffer itself; nested locks are allowed and counted.
  HRESULT LockVertexBuffer(DWORD flags, void** data);
  HRESULT UnlockVertexBuffer();
  // Three indices per face, WORD each (DWORD with D3DXMESH_32BIT).
  HRESULT LockIndexBuffer(DWORD flags, void** data);
  HRESULT UnlockIndexBuffer();
  // One attribute id per face.
  HRESULT LockAttributeBuffer(DWORD flags, DWORD** data);
  HRESULT UnlockAttributeBuffer();

  // Copy in another vertex format: components both formats have are copied,
  // new ones are zero (diffuse becomes opaque white). Face order, indices,
  // attributes and the attribute table are kept.
  HRESULT CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9* device, ID3DXMesh** clone);
  HRESULT CloneMeshFVF(DWORD options, DWORD fvf, ID3DXMesh** clone) {
    return CloneMeshFVF(options, fvf, nullptr, clone);
  }

  // Copies vertices, indices, attributes and the attribute table of a mesh of
  // the same vertex format, options and counts into this one, keeping its
  // buffers: a clone of the source without a new mesh. Faces this mesh already
  // holds from the source (the source's FlaechenStand() when they were copied,
  // not changed here since) are not copied again, and its FlaechenStand()
  // stays. Fails (and changes nothing) for a mesh that differs or while a
  // buffer is locked.
  HRESULT CopyContentFrom(const ID3DXMesh& source);

  // Only D3DXMESHOPT_ATTRSORT has an effect (the other flags are accepted).
  // faceRemap, when given, receives for each new face the index of its old face.
  HRESULT OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                          ID3DXBuffer** vertexRemap);
  // With table null, *size receives the entry count; else up to *size entries are copied.
  HRESULT GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const;
  HRESULT SetAttributeTable(const D3DXATTRIBUTERANGE* table, DWORD size);

  // Finds the faces with this attribute id (through the attribute table when
  // there is one, else by scanning the attribute buffer) and hands each run to
  // the installed drawer. Counts calls for tests.
  HRESULT DrawSubset(DWORD attribId);
  DWORD DrawSubsetCalls() const { return drawCalls_; }

  // A value no other content of any mesh ever had: set at creation and renewed
  // by every lock that may write (any lock without D3DLOCK_READONLY), every
  // copy, every reordering of faces and every new attribute table. A renderer
  // keeping a copy of the mesh compares it to tell whether its copy is still
  // current.
  std::uint64_t Stand() const { return stand_; }
  // The same for the faces alone (indices, attributes, attribute table):
  // renewed at creation, by a lock of the index or attribute buffer that may
  // write, a reordering of faces, a new attribute table and a copy of faces.
  // Stand() changes whenever this does, not the other way round: a renderer
  // whose copy has the faces of this value needs the vertices only.
  std::uint64_t FlaechenStand() const { return flaechenStand_; }
  // The highest attribute id of any face (0 for none), kept until the mesh changes.
  DWORD GroessteAttributId() const;

  // Asks the processor for the vertex and index bytes ahead of their use.
  void LadeVorab() const;

  // Convenience accessors for code that reads without locking.
  const unsigned char* VertexData() const { return vertices_.data(); }
  DWORD Index(DWORD face, int corner) const;
  const DWORD* AttributeData() const { return attributes_.data(); }

 private:
  friend HRESULT CreateMeshInternal(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, ID3DXMesh** out);
  ID3DXMesh() = default;
  ~ID3DXMesh();

  DWORD refs_ = 1;
  DWORD numFaces_ = 0;
  DWORD numVertices_ = 0;
  DWORD fvf_ = 0;
  DWORD options_ = 0;
  DWORD stride_ = 0;
  std::vector<unsigned char> vertices_;
  std::vector<unsigned char> indices_;
  std::vector<DWORD> attributes_;
  std::vector<D3DXATTRIBUTERANGE> attributeTable_;
  int vbLocks_ = 0, ibLocks_ = 0, abLocks_ = 0;
  DWORD drawCalls_ = 0;
  void NeuerStand();
  void NeueFlaechen();  // new faces: both stamps
  std::uint64_t stand_ = 0;
  std::uint64_t flaechenStand_ = 0;
  std::uint64_t flaechenQuelle_ = 0;         // the source's face stamp while this mesh holds its faces, else 0
  mutable std::uint64_t attributStand_ = 0;  // flaechenStand_ when groessteAttribut_ was found
  mutable DWORD groessteAttribut_ = 0;
};

using ID3DXBaseMesh = ID3DXMesh;
using LPD3DXMESH = ID3DXMesh*;
using LPD3DXBASEMESH = ID3DXMesh*;
using LPD3DXBUFFER = ID3DXBuffer*;
using LPDIRECT3DDEVICE9 = IDirect3DDevice9*;

// New mesh with zeroed buffers. Fails with D3DERR_INVALIDCALL for zero faces or
// vertices, a format without D3DFVF_XYZ, or more than 65535 vertices without
// D3DXMESH_32BIT; with E_OUTOFMEMORY when a creation is made to fail (below).
HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, ID3DXMesh** out);
HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9* device,
                          ID3DXMesh** out);

// Minimum and maximum corner of numVertices positions, stride bytes apart.
HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* firstPosition, DWORD numVertices, DWORD stride, D3DXVECTOR3* min,
                               D3DXVECTOR3* max);
HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* firstPosition, DWORD numVertices, DWORD stride,
                                  D3DXVECTOR3* center, float* radius);

// Vertex normals from the faces: each vertex gets the normalised sum of the
// (area-weighted) normals of the faces using it, face normal = (v1-v0) x (v2-v0)
// for clockwise front faces in the left-handed system. Needs D3DFVF_NORMAL.
HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD* adjacency);

// Ray against one triangle. A hit at p = v0 + u (v1 - v0) + v (v2 - v0) with
// u, v >= 0, u + v <= 1, and p = rayPos + dist * rayDir with dist >= 0 (dist is
// in units of rayDir's length). Both sides count. Edges count as inside.
BOOL D3DXIntersectTri(const D3DXVECTOR3* v0, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2, const D3DXVECTOR3* rayPos,
                      const D3DXVECTOR3* rayDir, float* u, float* v, float* dist);

struct D3DXINTERSECTINFO {
  DWORD FaceIndex = 0;
  float U = 0;
  float V = 0;
  float Dist = 0;
};

// Ray against every face of the mesh: *hit tells whether any face is hit, and
// face, u, v and dist describe the nearest hit (the lowest face index among
// equally near hits). allHits (optional) receives every hit as
// D3DXINTERSECTINFO in face order, countOfHits their number. Any out pointer
// but hit may be null.
HRESULT D3DXIntersect(ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, BOOL* hit,
                      DWORD* faceIndex, float* u, float* v, float* dist, ID3DXBuffer** allHits, DWORD* countOfHits);

// Loads every mesh of a .x file (text, binary, or MSZIP-compressed either way)
// into one mesh, keeping the file's vertex order and face order (polygons are
// split into fans in place). One subset per material; the attribute ids are
// the material indices. A file without a material list gets one grey
// material. Fails with E_FAIL when the file cannot be read, D3DXERR_INVALIDDATA
// when its content is malformed, E_OUTOFMEMORY on a failed creation; on
// failure every out pointer is null/0 and nothing is left allocated.
// adjacency and effectInstances are never produced (set to null when given).
HRESULT D3DXLoadMeshFromX(const char* filename, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                          ID3DXBuffer** materials, ID3DXBuffer** effectInstances, DWORD* numMaterials,
                          ID3DXMesh** mesh);
HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9* device,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effectInstances,
                                  DWORD* numMaterials, ID3DXMesh** mesh);

// ---------------------------------------------------------------------------
// Test hooks. A "creation" is every mesh creation (D3DXCreateMeshFVF,
// CloneMeshFVF, the loaders) and every buffer creation (D3DXCreateBuffer).
// After D3DXTestFailCreations(count, skip) the next `skip` creations succeed
// and the `count` after them fail with E_OUTOFMEMORY. Callers' own array
// allocations that must be testable ask D3DXTestCreationFails() (it counts as
// a creation). D3DXTestResetCreations() clears everything (call it in SetUp).
void D3DXTestFailCreations(unsigned count, unsigned skip = 0);
void D3DXTestResetCreations();
bool D3DXTestCreationFails();
// Meshes and buffers alive right now, for "nothing left behind" checks.
long D3DXTestLiveMeshes();
long D3DXTestLiveBuffers();
