/*
 * Builds .x files in memory as byte strings. BinaryXWriter starts with the 16-byte header and
 * appends one token per call, in the order the calls are chained; nothing checks nesting or
 * counts. CompressX takes a finished file, text or binary, and packs what follows the header block
 * by block.
 */
#pragma once
// Test-side writer of binary and MSZIP-compressed .x files, so the three
// encodings of one mesh can be compared with each other.

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class BinaryXWriter {
 public:
  explicit BinaryXWriter(bool doubles = false) : doubles_(doubles) {
    out_ = doubles ? "xof 0303bin 0064" : "xof 0303bin 0032";
  }
  BinaryXWriter& Name(const std::string& s) {
    Word(1);
    Dword(static_cast<std::uint32_t>(s.size()));
    out_ += s;
    return *this;
  }
  BinaryXWriter& Str(const std::string& s) {
    Word(2);
    Dword(static_cast<std::uint32_t>(s.size()));
    out_ += s;
    Word(20);  // terminated by a semicolon
    return *this;
  }
  BinaryXWriter& Open() {
    Word(10);
    return *this;
  }
  BinaryXWriter& Close() {
    Word(11);
    return *this;
  }
  BinaryXWriter& Guid() {
    Word(5);
    out_.append(16, '\x5a');
    return *this;
  }
  BinaryXWriter& Ints(const std::vector<std::uint32_t>& v) {
    Word(6);
    Dword(static_cast<std::uint32_t>(v.size()));
    for (auto x : v) Dword(x);
    return *this;
  }
  // The count is of values, not bytes, and their width must agree with the header the constructor
  // chose: two values take 2 + 4 + 8 = 14 bytes as floats, 22 as doubles.
  BinaryXWriter& Floats(const std::vector<double>& v) {
    Word(7);
    Dword(static_cast<std::uint32_t>(v.size()));
    for (double d : v) {
      if (doubles_) {
        Raw(&d, 8);
      } else {
        float f = static_cast<float>(d);
        Raw(&f, 4);
      }
    }
    return *this;
  }
  BinaryXWriter& Token(std::uint16_t t) {
    Word(t);
    return *this;
  }
  const std::string& Bytes() const { return out_; }

 private:
  void Word(std::uint16_t w) { Raw(&w, 2); }
  void Dword(std::uint32_t d) { Raw(&d, 4); }
  void Raw(const void* p, std::size_t n) { out_.append(static_cast<const char*>(p), n); }
  bool doubles_;
  std::string out_;
};

// Compresses a whole .x file (header included) into its "tzip"/"bzip" form:
// header, total size, then blocks of WORD uncompressed size, WORD compressed
// size, "CK" and raw deflate data that may refer back into the block before.
inline std::string CompressX(const std::string& plain, std::size_t blockSize = 32768) {
  std::string header = plain.substr(0, 16);
  // The fixed offsets need the full 16-byte header; substr throws if the input is shorter.
  std::string body = plain.substr(16);
  if (header.substr(8, 4) == "txt ") header.replace(8, 4, "tzip");
  if (header.substr(8, 4) == "bin ") header.replace(8, 4, "bzip");
  std::string out = header;
  // Counts the plain file with its header, but not this field: a body of 40000 gives 40016, in
  // blocks of 32768 and 7232.
  std::uint32_t total = static_cast<std::uint32_t>(plain.size());
  out.append(reinterpret_cast<const char*>(&total), 4);
  for (std::size_t pos = 0; pos < body.size(); pos += blockSize) {
    std::size_t n = std::min(blockSize, body.size() - pos);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    if (pos > 0) {
      // Each block is a deflate stream of its own; the dictionary hands it up to 32768 plain bytes
      // from before pos and must be set before deflate runs.
      std::size_t dict = std::min<std::size_t>(pos, 32768);
      deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(body.data() + pos - dict), static_cast<uInt>(dict));
    }
    // deflateBound covers the worst case, so the one Z_FINISH call below can end the stream.
    std::vector<unsigned char> buf(deflateBound(&z, static_cast<uLong>(n)) + 16);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.data() + pos));
    z.avail_in = static_cast<uInt>(n);
    z.next_out = buf.data();
    z.avail_out = static_cast<uInt>(buf.size());
    deflate(&z, Z_FINISH);
    std::size_t csize = buf.size() - z.avail_out;
    deflateEnd(&z);
    // Both sizes are 16-bit, so blocks must stay well below 65536. The compressed size counts "CK"
    // too: 100 bytes of data give 102.
    std::uint16_t u = static_cast<std::uint16_t>(n), c = static_cast<std::uint16_t>(csize + 2);
    out.append(reinterpret_cast<const char*>(&u), 2);
    out.append(reinterpret_cast<const char*>(&c), 2);
    out += "CK";
    out.append(reinterpret_cast<const char*>(buf.data()), csize);
  }
  return out;
}
