// A fuzz input for a reader that takes a path: the bytes live in a memory file, reached
// through a link of the name the reader expects (its extension picks the decoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

class MemoryFile {
  public:
    // The link is name inside folder, which is made when missing.
    MemoryFile(const std::string& folder, const std::string& name);
    ~MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Makes the file hold exactly these bytes.
    void Fill(const uint8_t* data, size_t size);
    const char* Path() const { return path_.c_str(); }

  private:
    int fd_ = -1;
    std::string path_;
};

// A fresh folder of this process's own under the temporary folder, removed at exit.
const std::string& ScratchFolder();

}  // namespace fuzz
