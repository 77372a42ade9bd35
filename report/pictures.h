// The viewer's 16 tile pictures and its 16 x 16 window icon, built into the report from
// ui/tiles (report/embed_pictures.cmake), so that its page carries them inside itself.
#pragma once

// std
#include <array>
#include <cstddef>
#include <string>

namespace quillmoor::report {

struct PictureBytes {
    const unsigned char* data;
    size_t size;
};

// Elements 0..15: tile pictures 1..16, as model/map_tiles.h numbers them; element 16: the icon.
extern const std::array<PictureBytes, 17> kPictures;
inline constexpr size_t kIconPicture = 16;

// "data:image/png;base64,..." of a picture.
std::string PngDataUri(const PictureBytes& picture);

}  // namespace quillmoor::report
