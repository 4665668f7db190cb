// Loader for .x mesh files: text, binary and MSZIP-compressed forms.
// Both encodings are turned into one token stream and parsed into a small
// tree of data objects; separators are treated as white space, so the
// sloppy lists some exporters write load as well as clean ones.

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "platform/d3d/D3DXMesh.h"
#include "platform/d3d/FvfLayout.h"

namespace {

// The cap also lies well within a DWORD, so the size cast in D3DXLoadMeshFromX loses nothing.
constexpr std::size_t kMaxFileSize = 256u << 20;      // bytes read from disk
constexpr std::size_t kMaxInflatedSize = 512u << 20;  // bytes after decompression
// Mesh data packs a few times smaller, never hundreds of times: a file that
// claims to inflate beyond this ratio is refused before it costs anything.
constexpr std::size_t kMaxInflateRatio = 64;
constexpr std::size_t kFreeInflatedSize = 4u << 20;  // small files inflate as they like
// Bounds the recursion of Parser::Object, and with it that of Walk, which descends the same tree.
// The outermost object has depth 0, so depth 64 still loads and depth 65 is a ParseError.
constexpr int kMaxDepth = 64;                        // nesting of data objects

// --- tokens ------------------------------------------------------------------------
enum class Tok { Ident, Number, String, OBrace, CBrace, Guid, Template, Other };

// num counts for numbers, text for names and strings. A GUID is reduced to its kind, because the
// parser only has to step over it.
struct Token {
  Tok kind = Tok::Other;
  double num = 0;
  std::string text;
};

// Thrown from the lexer, the parser, the value reader and the mesh code alike. LoadFromBytes turns
// it into D3DXERR_INVALIDDATA, so the functions in between pass no error codes up.
struct ParseError {};

// The cast matters: std::isalpha is undefined for negative arguments, which a plain char holding a
// byte above 127 can produce.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

// A cursor over bytes owned elsewhere. pos_ never passes the end, so size minus pos_ cannot wrap,
// and comparing a wanted length with that difference avoids the overflow that pos_ + len could
// have. A failed read leaves the position where it was.
class BinaryReader {
 public:
  BinaryReader(std::string_view s) : s_(s) {}
  bool AtEnd() const { return pos_ >= s_.size(); }
  bool Read(void* dst, std::size_t len) {
    if (len > s_.size() - pos_) return false;
    std::memcpy(dst, s_.data() + pos_, len);
    pos_ += len;
    return true;
  }
  // The bytes are copied as they stand, so numbers come out right only where the machine is
  // little-endian like the file format.
  bool Word(std::uint16_t& w) { return Read(&w, 2); }
  bool Dword(std::uint32_t& d) { return Read(&d, 4); }
  bool Chars(std::uint32_t count, std::string& out) {
    if (count > s_.size() - pos_) return false;
    out.assign(s_.data() + pos_, count);
    pos_ += count;
    return true;
  }
  std::size_t Remaining() const { return s_.size() - pos_; }

 private:
  std::string_view s_;
  std::size_t pos_ = 0;
};

// Tokens come one at a time, as the parser asks for them: a file never
// holds more than a few of them at once, whatever its length.
class Lexer {
 public:
  Lexer(std::string_view s, bool binary, bool doubles) : s_(s), r_(s), binary_(binary), doubles_(doubles) {}

  // The token `ahead` places on; nullptr at the end. A token that cannot be
  // read is a ParseError.
  const Token* Peek(std::size_t ahead = 0) {
    // The ring has four slots and is filled only while anzahl_ is at most ahead. With ahead capped
    // at 3, Push therefore always finds a free slot and cannot overwrite a token that is still
    // unread.
    if (ahead >= kVorschau) throw ParseError{};
    while (anzahl_ <= ahead)
      if (!(binary_ ? NextBinary() : NextText())) return nullptr;
    // The pointer leads into the ring, so it must not be used once that token has been taken: the
    // slot is moved from and later reused.
    return &ring_[(kopf_ + ahead) % kVorschau];
  }
  Token Take() {
    // Peek also fills an empty ring, so Take needs no earlier look. Running out of input here is
    // an error, while Peek reports it as nullptr.
    if (!Peek()) throw ParseError{};
    Token t = std::move(ring_[kopf_]);
    kopf_ = (kopf_ + 1) % kVorschau;
    --anzahl_;
    return t;
  }

 private:
  // The parser looks at most three tokens ahead; a ring of them allocates nothing.
  static constexpr std::size_t kVorschau = 4;
  void Push(Tok kind, double num = 0, std::string text = {}) {
    ring_[(kopf_ + anzahl_) % kVorschau] = Token{kind, num, std::move(text)};
    ++anzahl_;
  }

  // Pushes exactly one token and returns true, or returns false at the end of the text with
  // nothing pushed. White space, separators and comments are passed over inside the loop. Each
  // branch moves i_ forward, which is what ends the loop.
  bool NextText() {
    const std::size_t n = s_.size();
    std::size_t& i = i_;
    while (i < n) {
      char c = s_[i];
      if (std::isspace(static_cast<unsigned char>(c)) || c == ';' || c == ',') {
        ++i;
      } else if (c == '#' || (c == '/' && i + 1 < n && s_[i + 1] == '/')) {
        while (i < n && s_[i] != '\n') ++i;
      } else if (c == '{') {
        ++i;
        Push(Tok::OBrace);
        return true;
      } else if (c == '}') {
        ++i;
        Push(Tok::CBrace);
        return true;
      } else if (c == '<') {
        // An unclosed GUID or string is an error rather than a token that runs to the end of the
        // file.
        std::size_t e = s_.find('>', i);
        if (e == std::string_view::npos) throw ParseError{};
        i = e + 1;
        Push(Tok::Guid);
        return true;
      } else if (c == '"') {
        std::size_t e = s_.find('"', i + 1);
        if (e == std::string_view::npos) throw ParseError{};
        Push(Tok::String, 0, std::string(s_.substr(i + 1, e - i - 1)));
        i = e + 1;
        return true;
      } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                 (i + 1 < n && (c == '-' || c == '+' || c == '.') &&
                  (std::isdigit(static_cast<unsigned char>(s_[i + 1])) || (c != '.' && s_[i + 1] == '.')))) {
        // A sign or a point starts a number only when a digit follows, or a point after a sign, so
        // \"-.5\" gets here while a lone \".\" becomes Tok::Other.
        std::size_t b = i;
        // The run is collected greedily and judged afterwards: from_chars has to consume all of
        // it. \"1.5e-3\" passes, while \"1.5.2\" stops at the second point and is refused instead
        // of being split into two numbers.
        while (i < n && (std::isdigit(static_cast<unsigned char>(s_[i])) || s_[i] == '-' || s_[i] == '+' ||
                         s_[i] == '.' || s_[i] == 'e' || s_[i] == 'E'))
          ++i;
        std::string_view t = s_.substr(b, i - b);
        // from_chars accepts a leading minus but no plus, so the plus is removed first.
        if (!t.empty() && t[0] == '+') t.remove_prefix(1);
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size()) throw ParseError{};
        Push(Tok::Number, v);
        return true;
      } else if (IsIdentStart(c)) {
        std::size_t b = i;
        while (i < n && IsIdentChar(s_[i])) ++i;
        std::string word(s_.substr(b, i - b));
        Push(word == "template" ? Tok::Template : Tok::Ident, 0, std::move(word));
        return true;
      } else if (c == '[' || c == ']' || c == '(' || c == ')' || c == '>' || c == '.') {
        ++i;
        Push(Tok::Other);
        return true;
      } else if (c == '\0' && i + 1 == n) {
        ++i;  // a trailing NUL some writers add
      } else {
        throw ParseError{};
      }
    }
    return false;
  }

  // Yields the same token kinds as NextText. A number list is spread over several calls: its
  // header only sets listLeft_ and listFloats_, and each later call hands out one number until the
  // count is used up.
  bool NextBinary() {
    for (;;) {
      if (listLeft_ > 0) {  // the next number of an integer or float list
        --listLeft_;
        double v = 0;
        if (!listFloats_) {
          std::uint32_t w = 0;
          // The results of these reads can be ignored, because the list header was accepted only
          // if all its numbers fit into the remaining bytes.
          r_.Dword(w);
          v = w;
        } else if (doubles_) {
          r_.Read(&v, 8);
        } else {
          float f = 0;
          r_.Read(&f, 4);
          v = f;
        }
        Push(Tok::Number, v);
        return true;
      }
      // A clean end is possible only between tokens; a token cut off in the middle is a
      // ParseError.
      if (r_.AtEnd()) return false;
      std::uint16_t t;
      if (!r_.Word(t)) throw ParseError{};
      switch (t) {
        case 1: {  // name
          std::uint32_t count;
          std::string text;
          if (!r_.Dword(count) || !r_.Chars(count, text)) throw ParseError{};
          Push(Tok::Ident, 0, std::move(text));
          return true;
        }
        case 2: {  // string, followed by its terminator token
          std::uint32_t count;
          std::string text;
          std::uint16_t term;
          // The terminator is read only to step over it; its value is not looked at.
          if (!r_.Dword(count) || !r_.Chars(count, text) || !r_.Word(term)) throw ParseError{};
          Push(Tok::String, 0, std::move(text));
          return true;
        }
        case 3: {  // integer
          std::uint32_t v;
          if (!r_.Dword(v)) throw ParseError{};
          Push(Tok::Number, v);
          return true;
        }
        case 5: {  // GUID
          char g[16];
          if (!r_.Read(g, 16)) throw ParseError{};
          Push(Tok::Guid);
          return true;
        }
        case 6:    // integer list
        case 7: {  // float list
          std::uint32_t count;
          // Integers take 4 bytes in both float sizes; only a float list grows to 8 bytes per
          // number. Dividing the remaining bytes by the size, instead of multiplying the count,
          // keeps the check free of overflow: with 40 bytes left, 5 doubles pass and 6 do not.
          const std::size_t size = t == 6 || !doubles_ ? 4 : 8;
          if (!r_.Dword(count) || count > r_.Remaining() / size) throw ParseError{};
          listLeft_ = count;
          listFloats_ = t == 7;
          // Leaves the switch, not the loop. The next round hands out the first number, or reads
          // on to the next token if the list is empty.
          break;
        }
        case 10:
          Push(Tok::OBrace);
          return true;
        case 11:
          Push(Tok::CBrace);
          return true;
        case 19:
        case 20:
          // Dropped without a token, so that the parser sees the same stream as from text.
          break;  // comma, semicolon
        case 12:
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
          Push(Tok::Other);
          return true;
        case 31:
          Push(Tok::Template);
          return true;
        default:
          if (t >= 40 && t <= 53) {  // type keywords inside templates
            Push(Tok::Other);
            return true;
          }
          throw ParseError{};
      }
    }
  }

  std::string_view s_;
  BinaryReader r_;
  bool binary_, doubles_;
  std::size_t i_ = 0;
  std::uint32_t listLeft_ = 0;
  bool listFloats_ = false;
  Token ring_[kVorschau];
  std::size_t kopf_ = 0, anzahl_ = 0;
};

// --- data objects -----------------------------------------------------------------
// A value: a number, or (str >= 0) the node's string with that index.
struct XValue {
  double num = 0;
  std::int32_t str = -1;
};

// One object of the tree. values holds numbers and strings in file order, with the text itself in
// strings. A reference carries only the name of its target and has no type, so searches by type
// have to pass it over.
struct XNode {
  std::string type, name;
  bool reference = false;
  std::vector<XValue> values;
  std::vector<std::string> strings;
  std::vector<XNode> children;
};

// How many values a data object of a type the loader reads can use, counted
// from its layout as its counts arrive (vertices, faces and corners of a mesh,
// for instance). Values beyond that are read past and never kept, so what a
// file costs follows what it declares, not how much it holds.
class Layout {
 public:
  explicit Layout(const std::string& type) {
    if (type == "Mesh" || type == "MeshNormals")
      art_ = Art::Polygone;
    else if (type == "MeshTextureCoords")
      art_ = Art::Je, je_ = 2;
    else if (type == "MeshVertexColors")
      art_ = Art::Je, je_ = 5;
    else if (type == "MeshMaterialList")
      art_ = Art::Materialliste;
    else if (type == "Frame")
      art_ = Art::Fest;
    else if (type == "FrameTransformMatrix")
      art_ = Art::Fest, frei_ = 16;
    else if (type == "Material")
      art_ = Art::Fest, frei_ = 11;
    else if (type == "TextureFilename")
      art_ = Art::Fest, frei_ = 1;
  }
  // Types the loader never reads keep nothing, not even their children.
  bool Gelesen() const { return art_ != Art::Keine; }
  // Whether the next value belongs to the layout; a count in it opens room
  // for what it counts.
  bool Nimm(const XValue& v) {
    // Anything that cannot be a count, such as a string, a negative number or NaN, counts as 0
    // here, which also keeps the cast defined. The value itself is still kept, so that
    // Values::Count refuses it later.
    const std::uint64_t zahl = v.str < 0 && v.num >= 0 && v.num <= 0xFFFFFFFFu ? static_cast<std::uint64_t>(v.num) : 0;
    switch (art_) {
      case Art::Keine:
        return false;
      case Art::Fest:
        return Verbrauche();
      case Art::Je:
        // The first value says how many entries follow. Three texture coordinates keep 1 + 3 * 2 =
        // 7 values; three vertex colours keep 1 + 3 * 5 = 16, each being an index and four
        // channels.
        if (schritt_ == 0) {
          schritt_ = 1;
          frei_ = zahl * je_;
          return true;
        }
        return Verbrauche();
      case Art::Materialliste:
        // Two counts lead the list: materials, then face indices. Only the second opens room,
        // since the materials themselves are children. Counts of 2 and 12 keep 2 + 12 = 14 values.
        if (schritt_ < 2) {
          if (schritt_++ == 1) frei_ = zahl;
          return true;
        }
        return Verbrauche();
      case Art::Polygone:
        // For one triangle with three vertices, the count 3 opens 9 coordinates, the face count 1
        // follows, and the corner count 3 opens 3 indices. That makes 1 + 9 + 1 + 1 + 3 = 15
        // values, and a sixteenth is refused. MeshNormals has the same shape.
        if (schritt_ == 0) {  // the vertex count, then three coordinates each
          schritt_ = 1;
          frei_ = 3 * zahl;
          return true;
        }
        // Has to come before the face count test: while coordinates or corners are outstanding, a
        // value belongs to them. With a vertex count of 0 nothing is outstanding, and the next
        // value is taken as the face count at once.
        if (frei_ > 0) return Verbrauche();
        if (schritt_ == 1) {  // the face count
          schritt_ = 2;
          flaechen_ = zahl;
          return true;
        }
        if (flaechen_ == 0) return false;
        --flaechen_;  // a face's corner count, then its corners
        frei_ = zahl;
        return true;
    }
    return false;
  }

 private:
  bool Verbrauche() {
    if (frei_ == 0) return false;
    --frei_;
    return true;
  }
  enum class Art { Keine, Fest, Je, Materialliste, Polygone };
  Art art_ = Art::Keine;
  int schritt_ = 0;
  std::uint64_t frei_ = 0, je_ = 0, flaechen_ = 0;
};

// Recursive descent over the lexer's tokens. On entry to SkipTemplate or Object the first token of
// the construct is still unread; on return its closing brace has been taken.
class Parser {
 public:
  explicit Parser(Lexer& lex) : lex_(lex) {}

  void File(std::vector<XNode>& top) {
    while (const Token* t = lex_.Peek()) {
      if (t->kind == Tok::Template) {
        SkipTemplate();
      } else if (t->kind == Tok::Ident) {
        XNode node;
        // Objects of unread types are parsed to their end as well, so the next round starts behind
        // them.
        if (Object(node, 0)) top.push_back(std::move(node));
      } else {
        throw ParseError{};
      }
    }
  }

 private:
  Tok Kind(std::size_t ahead = 0) {
    const Token* t = lex_.Peek(ahead);
    // Inside a construct the input may not end, so an end is an error here. File uses Peek
    // directly, because between top-level objects an end is normal.
    if (!t) throw ParseError{};
    return t->kind;
  }

  void SkipTemplate() {
    lex_.Take();  // "template"
    if (Kind() != Tok::Ident) throw ParseError{};
    lex_.Take();
    if (Kind() != Tok::OBrace) throw ParseError{};
    int depth = 0;
    // The first token is the opening brace just checked, which raises depth to 1, so the loop runs
    // at least once and stops behind the matching closing brace.
    do {
      Tok k = Kind();
      if (k == Tok::OBrace) ++depth;
      if (k == Tok::CBrace) --depth;
      lex_.Take();
    } while (depth > 0);
  }

  // At an identifier: Type [Name] { [guid] data... }. False for an object of
  // a type the loader does not read: it is read past and nothing of it kept.
  bool Object(XNode& node, int depth) {
    if (depth > kMaxDepth) throw ParseError{};
    // The argument tokens are checked by the caller: File and the nested case below both call this
    // only at an identifier.
    node.type = lex_.Take().text;
    if (Kind() == Tok::Ident) node.name = lex_.Take().text;
    if (Kind() != Tok::OBrace) throw ParseError{};
    lex_.Take();
    Layout layout(node.type);
    const bool behalten = layout.Gelesen();
    for (;;) {
      switch (Kind()) {
        case Tok::CBrace:
          lex_.Take();
          return behalten;
        case Tok::Guid:
        case Tok::Other:
          lex_.Take();
          break;
        case Tok::Number: {
          const XValue v{lex_.Take().num, -1};
          // The number is already taken from the lexer, so a refused value is passed over and
          // cannot stall the loop.
          if (layout.Nimm(v)) node.values.push_back(v);
          break;
        }
        case Tok::String: {
          Token t = lex_.Take();
          // The index is fixed before the push, so it names the slot that the string gets if the
          // layout accepts it.
          const XValue v{0, static_cast<std::int32_t>(node.strings.size())};
          if (layout.Nimm(v)) {
            node.strings.push_back(std::move(t.text));
            node.values.push_back(v);
          }
          break;
        }
        case Tok::OBrace: {  // reference: { Name [guid] }
          lex_.Take();
          XNode ref;
          ref.reference = true;
          while (Kind() != Tok::CBrace) {
            // The first identifier is the target's name. A second one, or any token other than a
            // GUID, is an error. The target is looked up only after the whole file is parsed, so
            // it may be defined later in the file.
            if (Kind() == Tok::Ident && ref.name.empty()) {
              ref.name = lex_.Take().text;
            } else if (Kind() != Tok::Guid) {
              throw ParseError{};
            } else {
              lex_.Take();
            }
          }
          lex_.Take();
          if (behalten) node.children.push_back(std::move(ref));
          break;
        }
        case Tok::Ident: {
          // Tells a nested object from a bare word: \"Mesh {\" needs one token of lookahead and
          // \"Mesh Body {\" needs two.
          if (Kind(1) == Tok::OBrace || (Kind(1) == Tok::Ident && Kind(2) == Tok::OBrace)) {
            XNode child;
            // Object has to stand first in the condition. Were behalten tested first, a child of
            // an unread object would not be consumed, and the loop would meet the same identifier
            // forever.
            if (Object(child, depth + 1) && behalten) node.children.push_back(std::move(child));
          } else {
            lex_.Take();  // a bare word inside data (no meaning for the objects read here)
          }
          break;
        }
        case Tok::Template:
          throw ParseError{};
      }
    }
  }

  Lexer& lex_;
};

// Sequential reader over a node's values.
class Values {
 public:
  // Holds references to the node's vectors, so the node must outlive the reader.
  explicit Values(const XNode& n) : v_(n.values), s_(n.strings) {}
  std::size_t Left() const { return v_.size() - i_; }
  double Num() {
    // A string where a number is expected is an error, as is reading past the end. Text numbers
    // and stored doubles can both be out of reach for the mesh, hence the finiteness check here
    // and the range check in Float.
    if (i_ >= v_.size() || v_[i_].str >= 0) throw ParseError{};
    double d = v_[i_++].num;
    if (!std::isfinite(d)) throw ParseError{};
    return d;
  }
  float Float() {
    double d = Num();
    if (std::fabs(d) > std::numeric_limits<float>::max()) throw ParseError{};
    return static_cast<float>(d);
  }
  // A count that at least `per` further values must back.
  std::uint32_t Count(std::size_t per) {
    // Comparing with Left() / per bounds the allocation that follows. With 9 values left and per =
    // 3, a count of 3 passes and 4 throws before a vector is sized by it. With per = 0 only the
    // number itself is checked: whole, not negative and at most 32 bits.
    double d = Num();
    if (d < 0 || d != std::floor(d) || d > 0xFFFFFFFFu) throw ParseError{};
    auto c = static_cast<std::uint32_t>(d);
    if (per > 0 && c > Left() / per) throw ParseError{};
    return c;
  }
  std::uint32_t Index(std::uint32_t limit) {
    std::uint32_t v = Count(0);
    // With a limit of 0 no index passes, so faces cannot refer into an empty vertex list.
    if (v >= limit) throw ParseError{};
    return v;
  }
  std::string Str() {
    if (i_ >= v_.size() || v_[i_].str < 0) throw ParseError{};
    return s_[static_cast<std::size_t>(v_[i_++].str)];
  }
  bool NextIsString() const { return i_ < v_.size() && v_[i_].str >= 0; }

 private:
  const std::vector<XValue>& v_;
  const std::vector<std::string>& s_;
  std::size_t i_ = 0;
};

// --- mesh content -------------------------------------------------------------------
struct Material {
  D3DMATERIAL9 mat;
  std::string texture;  // bare file name, empty when none
};

// The contents of all meshes in the file, merged. pos, nrm, uv and color run in parallel with one
// entry per vertex, also for a mesh that lacks the component. The flags say whether at least one
// mesh had it, which decides the vertex format in BuildMesh.
struct Gathered {
  std::vector<D3DXVECTOR3> pos, nrm;
  std::vector<D3DXVECTOR2> uv;
  std::vector<D3DCOLOR> color;
  std::vector<DWORD> idx;   // three per triangle
  std::vector<DWORD> attr;  // one per triangle
  std::vector<Material> materials;
  bool hasNormals = false, hasUv = false, hasColor = false;
};

// Returns the first child defined in place. References are skipped, so normals or texture
// coordinates given by reference are not found.
const XNode* FindChild(const XNode& n, std::string_view type) {
  for (const XNode& c : n.children)
    if (!c.reference && c.type == type) return &c;
  return nullptr;
}

std::string BaseName(std::string name) {
  // Cuts at the last slash, backslash or colon: \"C:\\tex\\wall.bmp\" gives \"wall.bmp\" and
  // \"tex/\" gives an empty name, which counts as no texture.
  std::size_t cut = name.find_last_of("/\\:");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  if (name == "." || name == "..") name.clear();
  return name;
}

Material ReadMaterial(const XNode& n) {
  Values v(n);
  Material m;
  // The order is that of the file: four diffuse channels, power, three specular, three emissive.
  // Those are the 11 values that Layout admits, and one missing is a ParseError. Specular and
  // emissive have no alpha in the file, so it is set to 1.
  m.mat.Diffuse = {v.Float(), v.Float(), v.Float(), v.Float()};
  m.mat.Power = v.Float();
  m.mat.Specular = {v.Float(), v.Float(), v.Float(), 1.0f};
  m.mat.Emissive = {v.Float(), v.Float(), v.Float(), 1.0f};
  if (const XNode* t = FindChild(n, "TextureFilename")) {
    Values tv(*t);
    if (tv.NextIsString()) m.texture = BaseName(tv.Str());
  }
  return m;
}

Material DefaultMaterial() {
  Material m;
  m.mat.Diffuse = {0.5f, 0.5f, 0.5f, 1.0f};
  m.mat.Specular = {0.5f, 0.5f, 0.5f, 1.0f};
  m.mat.Emissive = {0, 0, 0, 1.0f};
  m.mat.Power = 0;
  return m;
}

// Searches only the top level, and the first match wins when a name occurs twice.
const XNode* FindNamed(const std::vector<XNode>& top, const std::string& name, std::string_view type) {
  for (const XNode& n : top)
    if (!n.reference && n.type == type && n.name == name) return &n;
  return nullptr;
}

// Polygon list: count, then per polygon its corner count and corners.
std::vector<std::vector<std::uint32_t>> ReadPolygons(Values& v, std::uint32_t vertexLimit) {
  // Each polygon needs at least its own corner count, so one value per face is the least that must
  // back the count.
  std::uint32_t faces = v.Count(1);
  std::vector<std::vector<std::uint32_t>> polys(faces);
  for (auto& p : polys) {
    std::uint32_t corners = v.Count(1);
    // Fewer than three corners make no triangle, and the fan in AddMesh relies on that minimum.
    if (corners < 3) throw ParseError{};
    p.resize(corners);
    for (auto& c : p) c = v.Index(vertexLimit);
  }
  return polys;
}

// Reads one mesh completely into local arrays, then appends it to g. A ParseError ends the whole
// load, so a half-read mesh does not reach the caller.
void AddMesh(const XNode& mesh, const D3DXMATRIX& world, const std::vector<XNode>& top, Gathered& g) {
  Values v(mesh);
  std::uint32_t nv = v.Count(3);
  std::vector<D3DXVECTOR3> pos(nv);
  for (auto& p : pos) p = D3DXVECTOR3{v.Float(), v.Float(), v.Float()};  // braces evaluate in order
  auto polys = ReadPolygons(v, nv);
  // An empty mesh adds nothing, not even its materials, so the material numbers of later meshes
  // are unaffected.
  if (nv == 0 || polys.empty()) return;

  std::vector<D3DXVECTOR3> nrm(nv, D3DXVECTOR3(0, 0, 0));
  bool hasNormals = false;
  if (const XNode* mn = FindChild(mesh, "MeshNormals")) {
    Values nvv(*mn);
    std::uint32_t count = nvv.Count(3);
    std::vector<D3DXVECTOR3> normals(count);
    for (auto& n : normals) n = D3DXVECTOR3{nvv.Float(), nvv.Float(), nvv.Float()};
    auto nfaces = ReadPolygons(nvv, count);
    std::vector<bool> set(nv, false);
    // One normal per vertex: the first corner that names the vertex decides.
    for (std::size_t f = 0; f < std::min(nfaces.size(), polys.size()); ++f) {
      // Normals are paired corner by corner, so a face whose corner count differs in the two lists
      // is left out. A vertex that no matching face names keeps the zero normal.
      if (nfaces[f].size() != polys[f].size()) continue;
      for (std::size_t k = 0; k < polys[f].size(); ++k) {
        std::uint32_t vi = polys[f][k];
        if (!set[vi]) {
          nrm[vi] = normals[nfaces[f][k]];
          set[vi] = true;
        }
      }
    }
    hasNormals = true;
  }

  std::vector<D3DXVECTOR2> uv(nv);
  bool hasUv = false;
  if (const XNode* mt = FindChild(mesh, "MeshTextureCoords")) {
    Values tv(*mt);
    std::uint32_t count = tv.Count(2);
    for (std::uint32_t i = 0; i < count; ++i) {
      D3DXVECTOR2 t{tv.Float(), tv.Float()};  // braces: left-to-right
      // Surplus coordinates are read but dropped; vertices beyond the list keep the initial value.
      if (i < nv) uv[i] = t;
    }
    hasUv = true;
  }

  std::vector<D3DCOLOR> color(nv, 0xFFFFFFFFu);
  bool hasColor = false;
  if (const XNode* mc = FindChild(mesh, "MeshVertexColors")) {
    Values cv(*mc);
    std::uint32_t count = cv.Count(5);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Colours name their vertex, so they may come in any order. A repeated vertex takes the last
      // colour, and a vertex not named stays opaque white.
      std::uint32_t vi = cv.Index(nv);
      D3DXCOLOR c{cv.Float(), cv.Float(), cv.Float(), cv.Float()};
      color[vi] = static_cast<D3DCOLOR>(c);
    }
    hasColor = true;
  }

  std::vector<Material> materials;
  std::vector<std::uint32_t> faceMaterial(polys.size(), 0);
  if (const XNode* ml = FindChild(mesh, "MeshMaterialList")) {
    Values mv(*ml);
    std::uint32_t nm = mv.Count(0);
    std::uint32_t nfi = mv.Count(1);
    std::vector<std::uint32_t> ids(nfi);
    // With no materials declared, index 0 is still allowed, because the default material added
    // below takes that place. With 2 materials, 0 and 1 pass.
    for (auto& id : ids) id = mv.Index(std::max<std::uint32_t>(nm, 1));
    for (const XNode& c : ml->children) {
      if (materials.size() == nm) break;
      if (c.reference) {
        const XNode* target = FindNamed(top, c.name, "Material");
        if (!target) throw ParseError{};
        materials.push_back(ReadMaterial(*target));
      } else if (c.type == "Material") {
        materials.push_back(ReadMaterial(c));
      }
    }
    // Too few materials would leave face indices without a target. Materials beyond the declared
    // number are ignored by the break above.
    if (materials.size() != nm) throw ParseError{};
    // Fewer face indices than faces: the last one goes on.
    for (std::size_t f = 0; f < polys.size(); ++f) faceMaterial[f] = ids.empty() ? 0 : ids[std::min(f, ids.size() - 1)];
  }
  // Ensures at least one material per mesh, so that material 0 exists for meshes without a list.
  if (materials.empty()) materials.push_back(DefaultMaterial());

  // Both offsets must be taken before anything is appended: they shift this mesh's own numbering
  // behind that of the meshes gathered earlier. After 8 vertices and 2 materials, corner 0 becomes
  // 8 and material 1 becomes 3.
  std::size_t base = g.pos.size();
  DWORD attrBase = static_cast<DWORD>(g.materials.size());
  for (std::uint32_t i = 0; i < nv; ++i) {
    D3DXVECTOR3 p, n;
    D3DXVec3TransformCoord(&p, &pos[i], &world);
    D3DXVec3TransformNormal(&n, &nrm[i], &world);
    D3DXVec3Normalize(&n, &n);
    g.pos.push_back(p);
    g.nrm.push_back(n);
    g.uv.push_back(uv[i]);
    g.color.push_back(color[i]);
  }
  for (std::size_t f = 0; f < polys.size(); ++f) {
    const auto& p = polys[f];
    // All triangles share corner 0: a quad 0 1 2 3 gives 0 1 2 and 0 2 3. A polygon of n corners
    // gives n - 2 triangles, each with its own attribute.
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {  // fan, in place
      g.idx.push_back(static_cast<DWORD>(base + p[0]));
      g.idx.push_back(static_cast<DWORD>(base + p[k]));
      g.idx.push_back(static_cast<DWORD>(base + p[k + 1]));
      g.attr.push_back(attrBase + faceMaterial[f]);
    }
  }
  // Comes after the triangles, in the order that attrBase + faceMaterial counts on.
  for (Material& m : materials) g.materials.push_back(std::move(m));
  g.hasNormals |= hasNormals;
  g.hasUv |= hasUv;
  g.hasColor |= hasColor;
}

// Descends through frames and hands each mesh its accumulated matrix. Objects of other types are
// ignored at this level, among them top-level materials, which are reached only through
// references.
void Walk(const XNode& n, const D3DXMATRIX& parent, const std::vector<XNode>& top, Gathered& g) {
  if (n.reference) return;
  if (n.type == "Mesh") {
    AddMesh(n, parent, top, g);
  } else if (n.type == "Frame") {
    D3DXMATRIX local;
    D3DXMatrixIdentity(&local);
    if (const XNode* t = FindChild(n, "FrameTransformMatrix")) {
      Values v(*t);
      // Fills the matrix in file order, relying on the 16 floats lying one after another from _11
      // on.
      for (int i = 0; i < 16; ++i) (&local._11)[i] = v.Float();
    }
    // Vectors are rows, so the left factor applies first: a point goes from its frame into the
    // parent, then outwards. Swapping the factors would misplace meshes in nested frames.
    D3DXMATRIX world = local * parent;
    for (const XNode& c : n.children) Walk(c, world, top, g);
  }
}

// --- container ------------------------------------------------------------------------
bool Inflate(std::string_view in, std::size_t declared, std::string& out) {
  if (declared > kMaxInflatedSize) return false;
  BinaryReader r(in);
  z_stream z{};
  // The negative window size selects raw deflate, since the blocks carry no zlib header or
  // checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  bool ok = true;
  std::string block;
  while (ok && !r.AtEnd()) {
    std::uint16_t usize = 0, csize = 0;
    char ck[2] = {};
    std::string data;
    // The packed size includes the two letters CK, hence the minimum of 2 and the csize - 2 bytes
    // of data. The total is tested before unpacking, so out cannot grow beyond declared.
    if (!r.Word(usize) || !r.Word(csize) || csize < 2 || !r.Read(ck, 2) || ck[0] != 'C' || ck[1] != 'K' ||
        !r.Chars(csize - 2u, data) || out.size() + usize > declared) {
      ok = false;
      break;
    }
    // Each block is a deflate stream of its own, but the reset also forgets the history. It
    // therefore has to come before the dictionary is set, not after.
    inflateReset(&z);
    // Each block may refer back into the one before it.
    if (!out.empty()) {
      // Deflate reaches back at most 32768 bytes, so the tail of the output is all the history a
      // block can use.
      std::size_t dict = std::min<std::size_t>(out.size(), 32768);
      inflateSetDictionary(&z, reinterpret_cast<const Bytef*>(out.data() + out.size() - dict), static_cast<uInt>(dict));
    }
    block.assign(usize, '\0');
    z.next_in = reinterpret_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(block.data());
    z.avail_out = usize;
    int rc = inflate(&z, Z_FINISH);
    // The stream must end and fill the block exactly; a shorter or longer result means that the
    // sizes in the file are wrong.
    if (rc != Z_STREAM_END || z.avail_out != 0) {
      ok = false;
      // Leaves by break rather than return, so that inflateEnd still frees the stream.
      break;
    }
    out += block;
  }
  inflateEnd(&z);
  return ok && out.size() == declared;
}

HRESULT ParseFile(std::string_view file, Gathered& g) {
  // The header is 16 bytes: the signature, four bytes that are not examined, the format at byte 8
  // and the float size at byte 12. The shorter-file test also keeps the substr calls in range.
  if (file.size() < 16 || file.substr(0, 4) != "xof ") return D3DXERR_INVALIDDATA;
  std::string_view format = file.substr(8, 4), floatSize = file.substr(12, 4);
  if (floatSize != "0032" && floatSize != "0064") return D3DXERR_INVALIDDATA;
  bool doubles = floatSize == "0064";
  // Declared at function level because body may become a view of it, and the lexer reads from that
  // view until parsing is done.
  std::string inflated;
  std::string_view body = file.substr(16);
  bool binary;
  if (format == "txt ") {
    binary = false;
  } else if (format == "bin ") {
    binary = true;
  } else if (format == "tzip" || format == "bzip") {
    binary = format == "bzip";
    std::uint32_t declared;
    if (body.size() < 4) return D3DXERR_INVALIDDATA;
    std::memcpy(&declared, body.data(), 4);
    // The declared size counts the 16 header bytes.
    if (declared < 16) return D3DXERR_INVALIDDATA;
    const std::size_t packed = body.size() - 4;
    // The larger limit counts: 10 KiB of packed data would allow only 640 KiB, so the 4 MiB floor
    // applies, while 1 MiB packed allows 64 MiB. Inflate adds the absolute cap.
    if (declared - 16 > std::max(kFreeInflatedSize, packed * kMaxInflateRatio)) return D3DXERR_INVALIDDATA;
    if (!Inflate(body.substr(4), declared - 16, inflated)) return D3DXERR_INVALIDDATA;
    body = inflated;
  } else {
    return D3DXERR_INVALIDDATA;
  }
  Lexer lex(body, binary, doubles);
  std::vector<XNode> top;
  // The whole tree has to exist before the walk, because a mesh may refer to a material that comes
  // later in the file.
  Parser(lex).File(top);
  D3DXMATRIX id;
  D3DXMatrixIdentity(&id);
  for (const XNode& n : top) Walk(n, id, top, g);
  // A file without a single triangle is refused, so BuildMesh starts with at least one face and
  // one vertex.
  if (g.attr.empty()) return D3DXERR_INVALIDDATA;
  return S_OK;
}

// Copies the gathered arrays into a new mesh, whose reference passes to the caller through out.
HRESULT BuildMesh(const Gathered& g, DWORD options, ID3DXMesh** out) {
  DWORD fvf =
      D3DFVF_XYZ | (g.hasNormals ? D3DFVF_NORMAL : 0) | (g.hasColor ? D3DFVF_DIFFUSE : 0) | (g.hasUv ? D3DFVF_TEX1 : 0);
  ID3DXMesh* m = nullptr;
  HRESULT hr = D3DXCreateMeshFVF(static_cast<DWORD>(g.attr.size()), static_cast<DWORD>(g.pos.size()), options, fvf, &m);
  if (FAILED(hr)) return hr;
  // Offsets come from the vertex format just built, so a component that no mesh supplied has
  // offset -1, or a texCount of 0, and is not written.
  FvfLayout l = FvfLayout::Of(fvf);
  void* vp = nullptr;
  m->LockVertexBuffer(0, &vp);
  auto* vb = static_cast<unsigned char*>(vp);
  for (std::size_t i = 0; i < g.pos.size(); ++i) {
    unsigned char* d = vb + i * l.size;
    std::memcpy(d + l.position, &g.pos[i].x, 12);
    if (l.normal >= 0) std::memcpy(d + l.normal, &g.nrm[i].x, 12);
    if (l.diffuse >= 0) std::memcpy(d + l.diffuse, &g.color[i], 4);
    if (l.texCount > 0) std::memcpy(d + l.tex[0], &g.uv[i].x, 8);
  }
  m->UnlockVertexBuffer();
  void* ip = nullptr;
  m->LockIndexBuffer(0, &ip);
  // The gathered indices are 32 bits wide; without this option the buffer holds 16-bit words, so
  // each index is converted singly.
  if (options & D3DXMESH_32BIT) {
    std::memcpy(ip, g.idx.data(), g.idx.size() * 4);
  } else {
    auto* w = static_cast<WORD*>(ip);
    for (std::size_t i = 0; i < g.idx.size(); ++i) w[i] = static_cast<WORD>(g.idx[i]);
  }
  m->UnlockIndexBuffer();
  DWORD* ab = nullptr;
  m->LockAttributeBuffer(0, &ab);
  std::copy(g.attr.begin(), g.attr.end(), ab);
  m->UnlockAttributeBuffer();
  *out = m;
  return S_OK;
}

// Material list: the D3DXMATERIAL array followed by the texture names.
HRESULT BuildMaterials(const Gathered& g, ID3DXBuffer** out) {
  std::size_t names = 0;
  for (const Material& m : g.materials)
    if (!m.texture.empty()) names += m.texture.size() + 1;
  // With two materials of which one names \"a.bmp\", this is two structures plus 6 bytes, the
  // terminating NUL included.
  std::size_t size = g.materials.size() * sizeof(D3DXMATERIAL) + names;
  if (size > 0xFFFFFFFFu) return E_OUTOFMEMORY;
  ID3DXBuffer* b = nullptr;
  HRESULT hr = D3DXCreateBuffer(static_cast<DWORD>(size), &b);
  if (FAILED(hr)) return hr;
  auto* mats = static_cast<D3DXMATERIAL*>(b->GetBufferPointer());
  char* text = reinterpret_cast<char*>(mats + g.materials.size());
  for (std::size_t i = 0; i < g.materials.size(); ++i) {
    // A material without a texture keeps a null name pointer, which tells it apart from one with a
    // name.
    new (&mats[i]) D3DXMATERIAL{g.materials[i].mat, nullptr};
    if (!g.materials[i].texture.empty()) {
      std::memcpy(text, g.materials[i].texture.c_str(), g.materials[i].texture.size() + 1);
      mats[i].pTextureFilename = text;
      text += g.materials[i].texture.size() + 1;
    }
  }
  *out = b;
  return S_OK;
}

HRESULT LoadFromBytes(std::string_view file, DWORD options, ID3DXBuffer** adjacency, ID3DXBuffer** materials,
                      ID3DXBuffer** effects, DWORD* numMaterials, ID3DXMesh** mesh) {
  // Outputs are cleared first and filled only after every step has succeeded, so a failed load
  // hands out neither a mesh nor a material buffer.
  if (adjacency) *adjacency = nullptr;
  if (materials) *materials = nullptr;
  if (effects) *effects = nullptr;
  if (numMaterials) *numMaterials = 0;
  if (!mesh) return D3DERR_INVALIDCALL;
  *mesh = nullptr;
  Gathered g;
  try {
    HRESULT hr = ParseFile(file, g);
    if (FAILED(hr)) return hr;
  } catch (const ParseError&) {
    return D3DXERR_INVALIDDATA;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const std::length_error&) {
    return E_OUTOFMEMORY;
  }
  ID3DXMesh* m = nullptr;
  HRESULT hr = BuildMesh(g, options, &m);
  if (FAILED(hr)) return hr;
  ID3DXBuffer* mats = nullptr;
  if (materials) {
    hr = BuildMaterials(g, &mats);
    if (FAILED(hr)) {
      // The mesh is not yet handed out, so its reference has to be dropped here.
      m->Release();
      return hr;
    }
  }
  *mesh = m;
  if (materials) *materials = mats;
  if (numMaterials) *numMaterials = static_cast<DWORD>(g.materials.size());
  return S_OK;
}

}  // namespace

HRESULT D3DXLoadMeshFromXInMemory(const void* data, DWORD size, DWORD options, IDirect3DDevice9*,
                                  ID3DXBuffer** adjacency, ID3DXBuffer** materials, ID3DXBuffer** effects,
                                  DWORD* numMaterials, ID3DXMesh** mesh) {
  if (!data && size > 0) return D3DERR_INVALIDCALL;
  // A null pointer with size 0 becomes an empty view, which is then refused for lacking a header.
  std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
  return LoadFromBytes(bytes, options, adjacency, materials, effects, numMaterials, mesh);
}

HRESULT D3DXLoadMeshFromX(const char* filename, DWORD options, IDirect3DDevice9* device, ID3DXBuffer** adjacency,
                          ID3DXBuffer** materials, ID3DXBuffer** effects, DWORD* numMaterials, ID3DXMesh** mesh) {
  if (adjacency) *adjacency = nullptr;
  if (materials) *materials = nullptr;
  if (effects) *effects = nullptr;
  if (numMaterials) *numMaterials = 0;
  // Cleared here as well, because the early returns below do not reach LoadFromBytes.
  if (mesh) *mesh = nullptr;
  if (!filename || !mesh) return D3DERR_INVALIDCALL;
  std::string content;
  try {
    std::ifstream in(filename, std::ios::binary);
    if (!in) return E_FAIL;
    in.seekg(0, std::ios::end);
    std::streamoff len = in.tellg();
    // tellg gives -1 on failure; the sign is tested first because the cast would turn that into a
    // huge size.
    if (len < 0 || static_cast<std::size_t>(len) > kMaxFileSize) return E_FAIL;
    in.seekg(0);
    content.resize(static_cast<std::size_t>(len));
    if (len > 0 && !in.read(content.data(), len)) return E_FAIL;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  // content lives only until this call returns; the mesh and the materials are built from copies
  // of its data.
  return D3DXLoadMeshFromXInMemory(content.data(), static_cast<DWORD>(content.size()), options, device, adjacency,
                                   materials, effects, numMaterials, mesh);
}
