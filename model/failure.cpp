// Raising failures out of line keeps the throw sites small.
#include "model/failure.h"

namespace quillmoor {

void Raise(const char* description)
{
    throw Failure(description);
}

void RaiseFileFailure(const char* description)
{
    throw FileFailure(description);
}

}  // namespace quillmoor
