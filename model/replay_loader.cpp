#include "model/replay_loader.h"
