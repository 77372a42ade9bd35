// Raising failures out of line keeps the throw sites small.
#include "model/failure.h"

namespace quillmoor {

void Raise(const char* description)
{
    throw Failure(description);
}

}  // namespace quillmoor
