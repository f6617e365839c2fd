// KGraphic's picture loading: read the file whole and decode it for the upload.
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/filesize.h"
#include "engine/kgraphic.h"
#include "engine/ksystem.h"
#include "engine/openfile.h"
#include "platform/platform.h"

namespace {

// No picture of the game comes near this: a 16M-pixel picture, the most the decoder
// takes, is 48 MiB at 24 bits. A larger file is refused before it is read.
constexpr long kMaxPictureFileSize = 64L * 1024 * 1024;

// Reads the whole file into data; the caption of the failure when it cannot.
const char* ReadWholeFile(const char* fileName, std::vector<unsigned char>* data) {
    // Anything but a regular file (a folder, a pipe, a device) is not a picture file.
    FILE* file = OpenFileToRead(fileName);
    if (file == nullptr) return "file not found";
    const char* failure = nullptr;
    const long size = FileSizeOf(file);
    if (size <= 0 || size > kMaxPictureFileSize) {
        failure = "file is corrupt";
    } else {
        try {
            data->resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            failure = "out of memory";
        }
        if (failure == nullptr && std::fread(data->data(), 1, data->size(), file) != data->size())
            failure = "File is corrupted";
    }
    std::fclose(file);
    if (failure != nullptr) data->clear();
    return failure;
}

}  // namespace

bool KGraphic::LoadPicture(const char* fileName, uint32_t keyLow, uint32_t keyHigh) {
    const char* name = fileName != nullptr ? fileName : "";
    if (std::strstr(name, ".tga") != nullptr) {
        ReadTargaFile(name);
    } else {
        DecodePictureFile(name);
    }
    colorKeyLow = keyLow;
    colorKeyHigh = keyHigh;
    UploadToSurface();
    // Kept on purpose (docs/behaviour.md, "A failed picture still loads").
    return true;
}

void KGraphic::DecodePictureFile(const char* fileName) {
    std::vector<unsigned char> data;
    const char* failure = ReadWholeFile(fileName, &data);
    plat::DecodedPicture picture;
    if (failure == nullptr && !plat::DecodePicture(data.data(), data.size(), &picture))
        failure = "File is corrupted";
    if (failure != nullptr) {
        ShowMessage(failure, fileName);
        bitmap_.clear();
        return;
    }
    // One pixel per file pixel, rows top-down: the picture comes out upright.
    bitmap_ = std::move(picture.pixels);
    width_ = picture.width;
    height_ = picture.height;
    imageWidth = static_cast<float>(width_);
    imageHeight = static_cast<float>(height_);
}

void KGraphic::ReadTargaFile(const char* fileName) {
    // Targa pictures are read but not decoded: the picture ends without a bitmap and
    // fails at upload like a missing file. The game loads none.
    FILE* file = OpenFileToRead(fileName);
    if (file == nullptr) {
        ShowMessage("Could not open file", fileName);
        return;
    }
    const long size = FileSizeOf(file);
    if (size <= 0) {
        ShowMessage("file is 0 byte", fileName);
    } else if (size > kMaxPictureFileSize) {
        ShowMessage("Out of memory", fileName);
    } else {
        std::vector<unsigned char> data;
        try {
            data.resize(static_cast<size_t>(size));
        } catch (const std::bad_alloc&) {
            ShowMessage("Out of memory", fileName);
            std::fclose(file);
            return;
        }
        if (std::fread(data.data(), 1, data.size(), file) != data.size())
            ShowMessage("Out of data to read", fileName);
    }
    std::fclose(file);
    bitmap_.clear();
}
