#pragma once
// A structured-storage (OLE compound) file as a set of named streams, read
// and written whole through libgsf. Streams in sub-storages are named by
// their path with "/" between the parts. Writing goes to a temporary file
// beside the target that is renamed into place only when it is complete, so
// a failed write leaves the previous file as it was.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

class CompoundFile {
 public:
  enum class Result {
    Ok,
    NotFound,     // the file does not exist or cannot be opened
    TooLarge,     // the file or one stream exceeds the limits below
    NotCompound,  // not a compound file, or damaged beyond reading
    ReadError,    // a stream could not be read to its end
    WriteError,   // the temporary file could not be written or renamed
    BadName,      // a stream name that a compound file cannot hold
  };

  // Files and streams beyond these sizes are refused rather than read.
  static constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;
  static constexpr std::size_t MaxStreamBytes = std::size_t{64} << 20;

  Result Open(const std::string& path);
  // Reads a compound file held in memory.
  Result OpenBytes(const std::string& bytes);
  Result Save(const std::string& path) const;
  // The whole file as bytes, as Save would write it.
  Result SaveBytes(std::string& bytes) const;

  void SetStream(const std::string& name, std::string data);
  // Null when there is no such stream.
  const std::string* Stream(const std::string& name) const;
  std::vector<std::string> StreamNames() const;
  void Clear() { m_streams.clear(); }

  // A name part is 1 to 31 characters without "/", "\", ":" or "!".
  static bool ValidName(const std::string& name);

 private:
  std::map<std::string, std::string> m_streams;
};
