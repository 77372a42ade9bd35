/*
 * Packs a picture's bytes into a self-contained URI.
 */
#include "pictures.h"

// own
#include "digest.h"

namespace quillmoor::report {

std::string PngDataUri(const PictureBytes& picture)
{
    // Base64's alphabet needs no HTML escaping.
    return "data:image/png;base64," + Base64(picture.data, picture.size);
}

}  // namespace quillmoor::report
