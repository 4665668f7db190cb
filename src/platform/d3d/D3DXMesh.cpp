/*
 * Builds and edits reference-counted triangle meshes held in main memory, and computes bounds,
 * normals and ray hits from them. A mesh comes from one internal creation function that validates
 * sizes and zeroes the arrays; cloning goes through it too. Writable locks, content copies, face
 * sorting and new attribute tables then renew stamps drawn from one process-wide counter, so
 * holders of a copy can tell what changed. Drawing turns an attribute id into face ranges and
 * passes them to a shared callback. Mesh and buffer creation also share a failure switch and live
 * counters for tests.
 */
#include "platform/d3d/D3DXMesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>

#include "platform/d3d/D3DXSimd.h"
#include "platform/d3d/FvfLayout.h"

// --- test hooks ---------------------------------------------------------------
namespace {
unsigned g_failSkip = 0;
unsigned g_failCount = 0;
std::atomic<long> g_liveMeshes{0};
std::atomic<long> g_liveBuffers{0};
// Shared by all meshes. While it is empty, DrawSubset still finds its faces and succeeds but calls
// nothing.
D3DXSubsetDrawer g_drawer;
}  // namespace

void D3DXTestFailCreations(unsigned count, unsigned skip) {
  g_failCount = count;
  g_failSkip = skip;
}

void D3DXTestResetCreations() {
  g_failCount = 0;
  g_failSkip = 0;
}

// Each call uses up one step of the plan. With count 1 and skip 2, two calls return false, the
// third returns true, and later calls return false again. A zero count returns first, so a skip
// without a count is never used up.
bool D3DXTestCreationFails() {
  if (g_failCount == 0) return false;
  if (g_failSkip > 0) {
    --g_failSkip;
    return false;
  }
  --g_failCount;
  return true;
}

long D3DXTestLiveMeshes() { return g_liveMeshes.load(); }
long D3DXTestLiveBuffers() { return g_liveBuffers.load(); }

void D3DXSetSubsetDrawer(D3DXSubsetDrawer drawer) { g_drawer = std::move(drawer); }

// --- vertex formats -------------------------------------------------------------
FvfLayout FvfLayout::Of(DWORD fvf) {
  // Offsets are the running size at the moment a component is met, so the order of these tests is
  // the memory order of a vertex. For XYZ, NORMAL and TEX1 the position is at 0, the normal at 12,
  // the texture pair at 24, and the size ends at 32.
  FvfLayout l;
  DWORD pos = fvf & D3DFVF_POSITION_MASK;
  if (pos == D3DFVF_XYZ) {
    l.position = 0;
    l.size = 12;
  } else if (pos == D3DFVF_XYZRHW) {
    l.position = 0;
    l.size = 16;
    l.rhw = true;
  } else {
    return l;  // no (supported) position: size stays 0
  }
  if (fvf & D3DFVF_NORMAL) {
    l.normal = static_cast<int>(l.size);
    l.size += 12;
  }
  if (fvf & D3DFVF_PSIZE) {
    l.psize = static_cast<int>(l.size);
    l.size += 4;
  }
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = static_cast<int>(l.size);
    l.size += 4;
  }
  if (fvf & D3DFVF_SPECULAR) {
    l.specular = static_cast<int>(l.size);
    l.size += 4;
  }
  l.texCount = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // An empty layout has size 0, which callers treat as an unsupported format. Leaving here also
  // keeps the loop below within eight offsets.
  if (l.texCount > 8) return FvfLayout{};
  for (int i = 0; i < l.texCount; ++i) {
    l.tex[i] = static_cast<int>(l.size);
    // Every texture coordinate set takes two floats, whatever other bits the format carries.
    l.size += 8;
  }
  return l;
}

UINT D3DXGetFVFVertexSize(DWORD fvf) { return FvfLayout::Of(fvf).size; }

// --- buffers ----------------------------------------------------------------------
ID3DXBuffer::ID3DXBuffer(std::size_t size) : data_(size) { ++g_liveBuffers; }
ID3DXBuffer::~ID3DXBuffer() { --g_liveBuffers; }

DWORD ID3DXBuffer::Release() {
  DWORD left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT D3DXCreateBuffer(DWORD size, ID3DXBuffer** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  // Asked only after the argument check, so a call with a null out pointer does not use up a
  // planned failure.
  if (D3DXTestCreationFails()) return E_OUTOFMEMORY;
  ID3DXBuffer* b = nullptr;
  try {
    // The constructor counts the buffer in its body, after the bytes are allocated. If that
    // allocation throws, neither the body nor the destructor runs and the live count stays right.
    // The caller receives the first reference.
    b = new ID3DXBuffer(size);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *out = b;
  return S_OK;
}

// --- meshes -----------------------------------------------------------------------
namespace {
// Starts at 1 so that 0 can mean "no stamp" in flaechenQuelle_ and attributStand_. Relaxed
// ordering is enough because only the uniqueness of the numbers matters, not the order of other
// memory accesses.
std::atomic<std::uint64_t> g_naechsterStand{1};
}  // namespace

void ID3DXMesh::NeuerStand() { stand_ = g_naechsterStand.fetch_add(1, std::memory_order_relaxed); }

// Takes two numbers, so a mesh's two stamps differ from each other as well as from those of other
// meshes. Clearing flaechenQuelle_ makes the next CopyContentFrom copy the faces again, since they
// may no longer match their source.
void ID3DXMesh::NeueFlaechen() {
  NeuerStand();
  flaechenStand_ = g_naechsterStand.fetch_add(1, std::memory_order_relaxed);
  flaechenQuelle_ = 0;
}

DWORD ID3DXMesh::GroessteAttributId() const {
  // The cache is keyed by the face stamp, not the vertex stamp, so moving vertices does not force
  // a new scan. Code that changes attributes_ after the stamp has been seen must call
  // NeueFlaechen, or the old maximum is returned.
  if (attributStand_ != flaechenStand_) {
    DWORD g = 0;
    for (DWORD a : attributes_) g = std::max(g, a);
    groessteAttribut_ = g;
    attributStand_ = flaechenStand_;
  }
  return groessteAttribut_;
}

HRESULT CreateMeshInternal(DWORD faces, DWORD vertices, DWORD options, DWORD fvf, ID3DXMesh** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  FvfLayout layout = FvfLayout::Of(fvf);
  // A size of 0 covers both a missing position and too many texture sets. Testing it here also
  // keeps the division by layout.size below from dividing by zero.
  if (faces == 0 || vertices == 0 || layout.size == 0) return D3DERR_INVALIDCALL;
  bool wide = (options & D3DXMESH_32BIT) != 0;
  if (!wide && vertices > 0xFFFFu) return D3DERR_INVALIDCALL;
  // Keep sizes well inside what a 32-bit count describes.
  if (faces > 0x3FFFFFFFu / 3 || vertices > 0x7FFFFFFFu / layout.size) return E_OUTOFMEMORY;
  // Comes after all argument checks, so refused arguments never use up a planned failure.
  if (D3DXTestCreationFails()) return E_OUTOFMEMORY;
  ID3DXMesh* m = nullptr;
  try {
    m = new ID3DXMesh();
    m->numFaces_ = faces;
    m->numVertices_ = vertices;
    m->fvf_ = fvf;
    m->options_ = options;
    m->stride_ = layout.size;
    m->vertices_.assign(std::size_t(vertices) * layout.size, 0);
    // Indices are kept as raw bytes, three per face at 2 or 4 bytes each. Ten faces take 60 bytes,
    // or 120 with D3DXMESH_32BIT.
    m->indices_.assign(std::size_t(faces) * 3 * (wide ? 4 : 2), 0);
    m->attributes_.assign(faces, 0);
    m->NeueFlaechen();
  } catch (const std::bad_alloc&) {
    delete m;
    return E_OUTOFMEMORY;
  }
  ++g_liveMeshes;
  *out = m;
  return S_OK;
}

HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, ID3DXMesh** out) {
  return CreateMeshInternal(numFaces, numVertices, options, fvf, out);
}

HRESULT D3DXCreateMeshFVF(DWORD numFaces, DWORD numVertices, DWORD options, DWORD fvf, IDirect3DDevice9*,
                          ID3DXMesh** out) {
  return CreateMeshInternal(numFaces, numVertices, options, fvf, out);
}

ID3DXMesh::~ID3DXMesh() { --g_liveMeshes; }

DWORD ID3DXMesh::Release() {
  DWORD left = --refs_;
  if (left == 0) delete this;
  return left;
}

// Meshes store no device, so this succeeds with a null pointer and callers must be ready for that.
HRESULT ID3DXMesh::GetDevice(IDirect3DDevice9** device) const {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  return S_OK;
}

HRESULT ID3DXMesh::LockVertexBuffer(DWORD flags, void** data) {
  if (!data) return D3DERR_INVALIDCALL;
  // The stamp is renewed when the lock is taken, not at unlock, and whether or not anything is
  // then written. Callers that only read should pass D3DLOCK_READONLY, or renderers will see a
  // change.
  if (!(flags & D3DLOCK_READONLY)) NeuerStand();
  ++vbLocks_;
  *data = vertices_.data();
  return S_OK;
}

HRESULT ID3DXMesh::UnlockVertexBuffer() {
  if (vbLocks_ == 0) return D3DERR_INVALIDCALL;
  --vbLocks_;
  return S_OK;
}

HRESULT ID3DXMesh::LockIndexBuffer(DWORD flags, void** data) {
  if (!data) return D3DERR_INVALIDCALL;
  // Indices belong to the faces, so a writable lock renews both stamps and drops the link to the
  // mesh the faces were copied from.
  if (!(flags & D3DLOCK_READONLY)) NeueFlaechen();
  ++ibLocks_;
  *data = indices_.data();
  return S_OK;
}

HRESULT ID3DXMesh::UnlockIndexBuffer() {
  if (ibLocks_ == 0) return D3DERR_INVALIDCALL;
  --ibLocks_;
  return S_OK;
}

HRESULT ID3DXMesh::LockAttributeBuffer(DWORD flags, DWORD** data) {
  if (!data) return D3DERR_INVALIDCALL;
  if (!(flags & D3DLOCK_READONLY)) NeueFlaechen();
  ++abLocks_;
  *data = attributes_.data();
  return S_OK;
}

HRESULT ID3DXMesh::UnlockAttributeBuffer() {
  if (abLocks_ == 0) return D3DERR_INVALIDCALL;
  --abLocks_;
  return S_OK;
}

void ID3DXMesh::LadeVorab() const {
  constexpr std::size_t Zeile = 64;
  // One request per 64 bytes. These are hints only and change no data; attribute ids are not
  // requested.
  for (std::size_t i = 0; i < vertices_.size(); i += Zeile) __builtin_prefetch(vertices_.data() + i);
  for (std::size_t i = 0; i < indices_.size(); i += Zeile) __builtin_prefetch(indices_.data() + i);
}

DWORD ID3DXMesh::Index(DWORD face, int corner) const {
  // The caller must pass a face below numFaces_ and a corner from 0 to 2, as nothing is checked
  // here. Face 2, corner 1 is entry 7, at byte 14 with 16-bit indices and byte 28 with 32-bit
  // ones.
  std::size_t i = std::size_t(face) * 3 + static_cast<std::size_t>(corner);
  if (options_ & D3DXMESH_32BIT) {
    DWORD v;
    std::memcpy(&v, indices_.data() + i * 4, 4);
    return v;
  }
  WORD v;
  std::memcpy(&v, indices_.data() + i * 2, 2);
  return v;
}

HRESULT ID3DXMesh::CopyContentFrom(const ID3DXMesh& source) {
  if (&source == this) return S_OK;
  // Equal format, options and counts mean equal array sizes, which the copy into the existing
  // vertex storage below relies on.
  if (source.fvf_ != fvf_ || source.options_ != options_ || source.numFaces_ != numFaces_ ||
      source.numVertices_ != numVertices_ || source.stride_ != stride_)
    return D3DERR_INVALIDCALL;
  if (vbLocks_ != 0 || ibLocks_ != 0 || abLocks_ != 0) return D3DERR_INVALIDCALL;
  // Same sizes: the copies go into the buffers already held. A moving body
  // refills its world mesh every frame, its faces being those of its model.
  std::copy(source.vertices_.begin(), source.vertices_.end(), vertices_.begin());
  // True when the faces here were copied from the source and neither side has changed them since.
  // Only the vertices were new then, so the face stamp stays and a renderer can keep its index
  // data.
  if (flaechenQuelle_ != 0 && flaechenQuelle_ == source.flaechenStand_) {
    NeuerStand();
    return S_OK;
  }
  indices_ = source.indices_;
  attributes_ = source.attributes_;
  attributeTable_ = source.attributeTable_;
  NeueFlaechen();
  // Must follow NeueFlaechen, which resets this field to 0. In the other order the shortcut above
  // would never be taken.
  flaechenQuelle_ = source.flaechenStand_;
  return S_OK;
}

HRESULT ID3DXMesh::CloneMeshFVF(DWORD options, DWORD fvf, IDirect3DDevice9*, ID3DXMesh** clone) {
  if (!clone) return D3DERR_INVALIDCALL;
  *clone = nullptr;
  FvfLayout from = FvfLayout::Of(fvf_), to = FvfLayout::Of(fvf);
  // Plain and pretransformed positions are not converted into each other. Since both formats must
  // agree, one length, 12 or 16 bytes, serves source and target below.
  if (to.size == 0 || from.rhw != to.rhw) return D3DERR_INVALIDCALL;
  ID3DXMesh* c = nullptr;
  HRESULT hr = CreateMeshInternal(numFaces_, numVertices_, options, fvf, &c);
  if (FAILED(hr)) return hr;

  const DWORD white = 0xFFFFFFFFu;
  for (DWORD i = 0; i < numVertices_; ++i) {
    const unsigned char* s = vertices_.data() + std::size_t(i) * stride_;
    unsigned char* d = c->vertices_.data() + std::size_t(i) * c->stride_;
    std::memcpy(d + to.position, s + from.position, to.rhw ? 16 : 12);
    // A negative offset marks a component the format lacks. Where only the target has it, the
    // zeros from creation remain.
    if (to.normal >= 0 && from.normal >= 0) std::memcpy(d + to.normal, s + from.normal, 12);
    if (to.psize >= 0 && from.psize >= 0) std::memcpy(d + to.psize, s + from.psize, 4);
    if (to.diffuse >= 0)
      std::memcpy(d + to.diffuse, from.diffuse >= 0 ? s + from.diffuse : reinterpret_cast<const unsigned char*>(&white),
                  4);
    if (to.specular >= 0 && from.specular >= 0) std::memcpy(d + to.specular, s + from.specular, 4);
    for (int t = 0; t < std::min(from.texCount, to.texCount); ++t) std::memcpy(d + to.tex[t], s + from.tex[t], 8);
  }
  bool wideFrom = (options_ & D3DXMESH_32BIT) != 0, wideTo = (options & D3DXMESH_32BIT) != 0;
  if (wideFrom == wideTo) {
    c->indices_ = indices_;
  } else {
    for (std::size_t i = 0; i < std::size_t(numFaces_) * 3; ++i) {
      DWORD v = Index(static_cast<DWORD>(i / 3), static_cast<int>(i % 3));
      if (wideTo) {
        std::memcpy(c->indices_.data() + i * 4, &v, 4);
      } else {
        // Nothing is lost for an index within the mesh: creation refused a 16-bit clone with more
        // than 65535 vertices, so the highest index is 65534.
        WORD w = static_cast<WORD>(v);
        std::memcpy(c->indices_.data() + i * 2, &w, 2);
      }
    }
  }
  // The clone keeps the stamps from its creation, which nobody has seen yet, so filling it needs
  // no new ones. Its flaechenQuelle_ is still 0, so a first CopyContentFrom into it copies the
  // faces in full.
  c->attributes_ = attributes_;
  c->attributeTable_ = attributeTable_;
  *clone = c;
  return S_OK;
}

HRESULT ID3DXMesh::OptimizeInplace(DWORD flags, const DWORD* adjacencyIn, DWORD* adjacencyOut, DWORD* faceRemap,
                                   ID3DXBuffer** vertexRemap) {
  if (vertexRemap) *vertexRemap = nullptr;
  // order[n] is the old face that ends up at place n. Attributes 2, 0, 2, 1 give the order 1, 3,
  // 0, 2. Without ATTRSORT it stays the identity and the steps below leave the faces where they
  // were.
  std::vector<DWORD> order(numFaces_);
  std::iota(order.begin(), order.end(), 0u);
  if (flags & D3DXMESHOPT_ATTRSORT) {
    std::stable_sort(order.begin(), order.end(), [&](DWORD a, DWORD b) { return attributes_[a] < attributes_[b]; });
  }
  ID3DXBuffer* remap = nullptr;
  if (vertexRemap) {
    // Created before the mesh is touched, so a failure here leaves the mesh as it was. The map is
    // the identity because vertices are never moved.
    HRESULT hr = D3DXCreateBuffer(numVertices_ * sizeof(DWORD), &remap);
    if (FAILED(hr)) return hr;
    auto* r = static_cast<DWORD*>(remap->GetBufferPointer());
    std::iota(r, r + numVertices_, 0u);
  }
  std::size_t isz = (options_ & D3DXMESH_32BIT) ? 4 : 2;
  std::vector<unsigned char> newIndices(indices_.size());
  std::vector<DWORD> newAttributes(numFaces_);
  // The inverse of order, needed to translate neighbour numbers. For the order 1, 3, 0, 2 it holds
  // 2, 0, 3, 1.
  std::vector<DWORD> oldToNew(numFaces_);
  for (DWORD n = 0; n < numFaces_; ++n) {
    DWORD o = order[n];
    std::memcpy(newIndices.data() + std::size_t(n) * 3 * isz, indices_.data() + std::size_t(o) * 3 * isz, 3 * isz);
    newAttributes[n] = attributes_[o];
    oldToNew[o] = n;
  }
  if (adjacencyOut) {
    // Both the rows and the face numbers inside them change. If old face 0 had neighbour 1, new
    // face 2 gets neighbour 0. Numbers outside the mesh become 0xFFFFFFFF, as does everything when
    // no input is given. Building the result aside lets adjacencyOut be the same array as
    // adjacencyIn.
    std::vector<DWORD> adj(std::size_t(numFaces_) * 3, 0xFFFFFFFFu);
    if (adjacencyIn) {
      for (DWORD n = 0; n < numFaces_; ++n)
        for (int k = 0; k < 3; ++k) {
          DWORD a = adjacencyIn[std::size_t(order[n]) * 3 + k];
          adj[std::size_t(n) * 3 + k] = a < numFaces_ ? oldToNew[a] : 0xFFFFFFFFu;
        }
    }
    std::copy(adj.begin(), adj.end(), adjacencyOut);
  }
  indices_ = std::move(newIndices);
  attributes_ = std::move(newAttributes);
  NeueFlaechen();
  if (faceRemap) std::copy(order.begin(), order.end(), faceRemap);

  // Without the sort an existing table is kept, and it still fits because no face has moved.
  if (flags & D3DXMESHOPT_ATTRSORT) {
    attributeTable_.clear();
    for (DWORD f = 0; f < numFaces_; ++f) {
      DWORD lo = std::min({Index(f, 0), Index(f, 1), Index(f, 2)});
      DWORD hi = std::max({Index(f, 0), Index(f, 1), Index(f, 2)});
      // Sorted faces put equal ids side by side, so comparing with the last entry is enough to
      // open one entry per id. FaceCount starts at 0 because the first face is counted below like
      // the others.
      if (attributeTable_.empty() || attributeTable_.back().AttribId != attributes_[f]) {
        attributeTable_.push_back({attributes_[f], f, 0, lo, hi - lo + 1});
      }
      D3DXATTRIBUTERANGE& r = attributeTable_.back();
      ++r.FaceCount;
      // The end is taken before VertexStart moves, otherwise the count would be measured from the
      // wrong place. A range of 4 to 6 (start 4, count 3) joined by a face using 2, 4 and 5 keeps
      // end 7 and becomes start 2, count 5.
      DWORD end = std::max(r.VertexStart + r.VertexCount, hi + 1);
      r.VertexStart = std::min(r.VertexStart, lo);
      r.VertexCount = end - r.VertexStart;
    }
  }
  if (vertexRemap) *vertexRemap = remap;
  return S_OK;
}

HRESULT ID3DXMesh::GetAttributeTable(D3DXATTRIBUTERANGE* table, DWORD* size) const {
  if (!size) return D3DERR_INVALIDCALL;
  if (!table) {
    *size = static_cast<DWORD>(attributeTable_.size());
    return S_OK;
  }
  // On entry *size is the room in the caller's array; afterwards it is the number of entries
  // written, which may be fewer than the table has.
  DWORD n = std::min<DWORD>(*size, static_cast<DWORD>(attributeTable_.size()));
  std::copy(attributeTable_.begin(), attributeTable_.begin() + n, table);
  *size = n;
  return S_OK;
}

HRESULT ID3DXMesh::SetAttributeTable(const D3DXATTRIBUTERANGE* table, DWORD size) {
  if (size > 0 && !table) return D3DERR_INVALIDCALL;
  for (DWORD i = 0; i < size; ++i) {
    // Subtracting instead of adding keeps the sum from wrapping. With 10 faces, start 8 and count
    // 0xFFFFFFFF would add up to 7, but compared with the 2 faces left the entry is refused.
    if (table[i].FaceStart > numFaces_ || table[i].FaceCount > numFaces_ - table[i].FaceStart)
      return D3DERR_INVALIDCALL;
  }
  // A size of 0 removes the table, and DrawSubset goes back to scanning the attribute ids.
  attributeTable_.assign(table, table + size);
  NeueFlaechen();
  return S_OK;
}

HRESULT ID3DXMesh::DrawSubset(DWORD attribId) {
  ++drawCalls_;
  // Once a table exists it alone decides what is drawn; attribute ids edited afterwards have no
  // effect here until the table is rebuilt or replaced.
  if (!attributeTable_.empty()) {
    for (const D3DXATTRIBUTERANGE& r : attributeTable_) {
      if (r.AttribId == attribId && r.FaceCount > 0 && g_drawer) g_drawer(*this, attribId, r.FaceStart, r.FaceCount);
    }
    return S_OK;
  }
  DWORD f = 0;
  while (f < numFaces_) {
    if (attributes_[f] != attribId) {
      ++f;
      continue;
    }
    // With attributes 0, 1, 1, 0, 1 and id 1 the drawer is called twice: start 1 with count 2,
    // then start 4 with count 1.
    DWORD start = f;
    while (f < numFaces_ && attributes_[f] == attribId) ++f;
    if (g_drawer) g_drawer(*this, attribId, start, f - start);
  }
  return S_OK;
}

// --- free functions -------------------------------------------------------------
namespace {
const D3DXVECTOR3& PositionAt(const D3DXVECTOR3* first, DWORD i, DWORD stride) {
  // The stride is in bytes, so the step is made on a byte pointer, and the index is widened first
  // so the product cannot wrap at 32 bits.
  return *reinterpret_cast<const D3DXVECTOR3*>(reinterpret_cast<const unsigned char*>(first) + std::size_t(i) * stride);
}

D3DXVECTOR3 MeshPosition(const ID3DXMesh& m, DWORD i) {
  D3DXVECTOR3 p;
  std::memcpy(&p.x, m.VertexData() + std::size_t(i) * m.GetNumBytesPerVertex(), 12);
  return p;
}

#ifdef __SSE2__
using d3dxsimd::AlsVektor;
using d3dxsimd::LadePunkt;

// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x), lane by lane as D3DXVec3Cross.
__m128 Kreuz(__m128 a, __m128 b) {
  // The shuffles turn a into (y, z, x) and b into (z, x, y), and the next line does the reverse,
  // so two multiplications and one subtraction give all three components.
  const __m128 a1 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)), b1 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
  const __m128 a2 = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2)), b2 = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
  return _mm_sub_ps(_mm_mul_ps(a1, b1), _mm_mul_ps(a2, b2));
}
#endif

// Sums the face normals (v1-v0) x (v2-v0) of every face whose indices are in
// range into its three vertices, face by face in order.
template <class Index>
void SummiereFlaechennormalen(const unsigned char* vertices, DWORD stride, const Index* ix, DWORD nf, DWORD nv,
                              float* sum) {
  for (DWORD f = 0; f < nf; ++f, ix += 3) {
    const DWORD i0 = ix[0], i1 = ix[1], i2 = ix[2];
    if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
#ifdef __SSE2__
    const __m128 p0 = LadePunkt(vertices + std::size_t(i0) * stride);
    const __m128 e1 = _mm_sub_ps(LadePunkt(vertices + std::size_t(i1) * stride), p0);
    const __m128 e2 = _mm_sub_ps(LadePunkt(vertices + std::size_t(i2) * stride), p0);
    // Left unnormalised on purpose of the sum: its length is twice the face's area, so larger
    // faces weigh more.
    const __m128 n = Kreuz(e1, e2);
    for (DWORD i : {i0, i1, i2}) {
      float* s = sum + std::size_t(i) * 4;
      _mm_storeu_ps(s, _mm_add_ps(_mm_loadu_ps(s), n));
    }
#else
    D3DXVECTOR3 p0, p1, p2, n;
    std::memcpy(&p0.x, vertices + std::size_t(i0) * stride, 12);
    std::memcpy(&p1.x, vertices + std::size_t(i1) * stride, 12);
    std::memcpy(&p2.x, vertices + std::size_t(i2) * stride, 12);
    const D3DXVECTOR3 e1 = p1 - p0, e2 = p2 - p0;
    D3DXVec3Cross(&n, &e1, &e2);
    for (DWORD i : {i0, i1, i2}) {
      float* s = sum + std::size_t(i) * 4;
      s[0] += n.x;
      s[1] += n.y;
      s[2] += n.z;
    }
#endif
  }
}

// Each sum normalised as D3DXVec3Normalize does it (zero when its length is
// not above zero) into the normal of its vertex.
void SchreibeNormalen(const float* sum, DWORD nv, unsigned char* normalen, DWORD stride) {
  DWORD i = 0;
#ifdef __SSE2__
  // Four vertices at a time, x, y and z each in a register of its own: the
  // length sqrt((x x + y y) + z z) and the quotients are the same floats.
  for (; i + 4 <= nv; i += 4) {
    __m128 x = _mm_loadu_ps(sum + std::size_t(i) * 4), y = _mm_loadu_ps(sum + std::size_t(i + 1) * 4);
    __m128 z = _mm_loadu_ps(sum + std::size_t(i + 2) * 4), w = _mm_loadu_ps(sum + std::size_t(i + 3) * 4);
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const __m128 laenge = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
    // A zero length makes the divisions below yield NaN or infinity. The mask turns those lanes
    // into zero, and a NaN length also fails the comparison and gives a zero normal.
    const __m128 positiv = _mm_cmpgt_ps(laenge, _mm_setzero_ps());
    x = _mm_and_ps(_mm_div_ps(x, laenge), positiv);
    y = _mm_and_ps(_mm_div_ps(y, laenge), positiv);
    z = _mm_and_ps(_mm_div_ps(z, laenge), positiv);
    w = _mm_setzero_ps();
    // The second transpose turns the component registers back into one normal per register.
    _MM_TRANSPOSE4_PS(x, y, z, w);
    const __m128 n[4] = {x, y, z, w};
    for (int k = 0; k < 4; ++k) {
      float f[4];
      _mm_storeu_ps(f, n[k]);
      // Only 12 of the 16 bytes are written, so whatever follows the normal in the vertex is kept.
      std::memcpy(normalen + std::size_t(i + k) * stride, f, 12);
    }
  }
#endif
  // Finishes what the groups of four leave over: with 10 vertices the last two. Without SSE2 it
  // handles all of them.
  for (; i < nv; ++i) {
    const D3DXVECTOR3 s(sum[std::size_t(i) * 4], sum[std::size_t(i) * 4 + 1], sum[std::size_t(i) * 4 + 2]);
    D3DXVECTOR3 n;
    D3DXVec3Normalize(&n, &s);
    std::memcpy(normalen + std::size_t(i) * stride, &n.x, 12);
  }
}
}  // namespace

HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* first, DWORD numVertices, DWORD stride, D3DXVECTOR3* min,
                               D3DXVECTOR3* max) {
  if (!first || !min || !max || numVertices == 0 || stride < sizeof(float) * 3) return D3DERR_INVALIDCALL;
#ifdef __SSE2__
  // minps(p, lo) is (p < lo ? p : lo), std::min(lo, p) lane by lane; maxps likewise.
  const auto* p = reinterpret_cast<const unsigned char*>(first);
  // Both corners start at the first position rather than at zero, so a box far from the origin
  // does not stretch to include it.
  __m128 lo = LadePunkt(p), hi = lo;
  for (DWORD i = 1; i < numVertices; ++i) {
    p += stride;
    const __m128 v = LadePunkt(p);
    lo = _mm_min_ps(v, lo);
    hi = _mm_max_ps(v, hi);
  }
  *min = AlsVektor(lo);
  *max = AlsVektor(hi);
#else
  D3DXVECTOR3 lo = PositionAt(first, 0, stride), hi = lo;
  for (DWORD i = 1; i < numVertices; ++i) {
    const D3DXVECTOR3& p = PositionAt(first, i, stride);
    D3DXVec3Minimize(&lo, &lo, &p);
    D3DXVec3Maximize(&hi, &hi, &p);
  }
  *min = lo;
  *max = hi;
#endif
  return S_OK;
}

HRESULT D3DXComputeBoundingSphere(const D3DXVECTOR3* first, DWORD numVertices, DWORD stride, D3DXVECTOR3* center,
                                  float* radius) {
  if (!first || !center || !radius || numVertices == 0 || stride < sizeof(float) * 3) return D3DERR_INVALIDCALL;
  D3DXVECTOR3 c(0, 0, 0);
  for (DWORD i = 0; i < numVertices; ++i) c += PositionAt(first, i, stride);
  // The centre is the mean of the positions, not that of the smallest enclosing sphere. Positions
  // 0, 0 and 3 on one axis give centre 1 and radius 2. The radius needs a second pass because it
  // depends on the finished centre.
  c /= static_cast<float>(numVertices);
  float r = 0;
  for (DWORD i = 0; i < numVertices; ++i) {
    D3DXVECTOR3 d = PositionAt(first, i, stride) - c;
    r = std::max(r, D3DXVec3Length(&d));
  }
  *center = c;
  *radius = r;
  return S_OK;
}

HRESULT D3DXComputeNormals(ID3DXMesh* mesh, const DWORD*) {
  if (!mesh) return D3DERR_INVALIDCALL;
  // The only formats with a normal that meshes have (pretransformed ones have none to compute).
  if (!PositionUndNormale(mesh->GetFVF())) return D3DERR_INVALIDCALL;
  DWORD nv = mesh->GetNumVertices(), nf = mesh->GetNumFaces(), stride = mesh->GetNumBytesPerVertex();
  // Called for every moving body every frame: the sums keep their storage.
  // Four floats a vertex, the fourth unused, so a sum is one register.
  thread_local std::vector<float> sum;
  sum.assign(std::size_t(nv) * 4, 0.0f);
  void* indices = nullptr;
  // A read-only lock, so the face stamp stays as it is. The writable vertex lock further down
  // renews only Stand(), and a renderer need not take over the indices again.
  mesh->LockIndexBuffer(D3DLOCK_READONLY, &indices);
  if (mesh->GetOptions() & D3DXMESH_32BIT)
    SummiereFlaechennormalen(mesh->VertexData(), stride, static_cast<const DWORD*>(indices), nf, nv, sum.data());
  else
    SummiereFlaechennormalen(mesh->VertexData(), stride, static_cast<const WORD*>(indices), nf, nv, sum.data());
  mesh->UnlockIndexBuffer();
  void* data = nullptr;
  mesh->LockVertexBuffer(0, &data);
  SchreibeNormalen(sum.data(), nv, static_cast<unsigned char*>(data) + NormaleNachPosition, stride);
  mesh->UnlockVertexBuffer();
  return S_OK;
}

BOOL D3DXIntersectTri(const D3DXVECTOR3* v0, const D3DXVECTOR3* v1, const D3DXVECTOR3* v2, const D3DXVECTOR3* rayPos,
                      const D3DXVECTOR3* rayDir, float* pu, float* pv, float* pdist) {
  // The Möller-Trumbore test. For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray from
  // (0.25,0.25,-1) along (0,0,1), det is -1, u and v are 0.25 and dist is 1. Dividing by the
  // signed det is what makes both sides count.
  D3DXVECTOR3 e1 = *v1 - *v0, e2 = *v2 - *v0, p, q;
  D3DXVec3Cross(&p, rayDir, &e2);
  float det = D3DXVec3Dot(&e1, &p);
  if (det == 0.0f || !std::isfinite(det)) return FALSE;  // ray parallel to the face's plane
  float inv = 1.0f / det;
  D3DXVECTOR3 t = *rayPos - *v0;
  float u = D3DXVec3Dot(&t, &p) * inv;
  if (u < 0.0f || u > 1.0f) return FALSE;
  D3DXVec3Cross(&q, &t, &e1);
  float v = D3DXVec3Dot(rayDir, &q) * inv;
  if (v < 0.0f || u + v > 1.0f) return FALSE;
  float dist = D3DXVec3Dot(&e2, &q) * inv;
  if (dist < 0.0f) return FALSE;
  // The results are written only on a hit; after a miss the caller's values are untouched.
  if (pu) *pu = u;
  if (pv) *pv = v;
  if (pdist) *pdist = dist;
  return TRUE;
}

HRESULT D3DXIntersect(ID3DXMesh* mesh, const D3DXVECTOR3* rayPos, const D3DXVECTOR3* rayDir, BOOL* hit,
                      DWORD* faceIndex, float* pu, float* pv, float* pdist, ID3DXBuffer** allHits, DWORD* countOfHits) {
  // Cleared before the argument check, so these two are defined even when the call is refused.
  if (allHits) *allHits = nullptr;
  if (countOfHits) *countOfHits = 0;
  if (!mesh || !rayPos || !rayDir || !hit) return D3DERR_INVALIDCALL;
  *hit = FALSE;
  FvfLayout l = FvfLayout::Of(mesh->GetFVF());
  if (l.size == 0 || l.rhw) return D3DERR_INVALIDCALL;
  DWORD nv = mesh->GetNumVertices();
  std::vector<D3DXINTERSECTINFO> hits;
  bool found = false;
  D3DXINTERSECTINFO best;
  for (DWORD f = 0; f < mesh->GetNumFaces(); ++f) {
    DWORD i0 = mesh->Index(f, 0), i1 = mesh->Index(f, 1), i2 = mesh->Index(f, 2);
    // A face that refers to a vertex outside the mesh is skipped, which keeps MeshPosition within
    // the vertex data.
    if (i0 >= nv || i1 >= nv || i2 >= nv) continue;
    D3DXVECTOR3 a = MeshPosition(*mesh, i0), b = MeshPosition(*mesh, i1), c = MeshPosition(*mesh, i2);
    D3DXINTERSECTINFO info;
    info.FaceIndex = f;
    if (!D3DXIntersectTri(&a, &b, &c, rayPos, rayDir, &info.U, &info.V, &info.Dist)) continue;
    if (!found || info.Dist < best.Dist) best = info;
    found = true;
    if (allHits || countOfHits) hits.push_back(info);
  }
  // Without a hit no buffer is created: the call succeeds with *allHits null. If creation fails,
  // *hit is still FALSE and the count still 0, although faces were hit.
  if (allHits && !hits.empty()) {
    ID3DXBuffer* b = nullptr;
    HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(hits.size() * sizeof(D3DXINTERSECTINFO)), &b);
    if (FAILED(hr)) return hr;
    std::memcpy(b->GetBufferPointer(), hits.data(), hits.size() * sizeof(D3DXINTERSECTINFO));
    *allHits = b;
  }
  if (countOfHits) *countOfHits = static_cast<DWORD>(hits.size());
  *hit = found ? TRUE : FALSE;
  // After a miss the face, u, v and distance outputs keep what the caller had in them, so *hit
  // must be read first.
  if (found) {
    if (faceIndex) *faceIndex = best.FaceIndex;
    if (pu) *pu = best.U;
    if (pv) *pv = best.V;
    if (pdist) *pdist = best.Dist;
  }
  return S_OK;
}
