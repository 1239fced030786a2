// A declaration of the library's own sources, which users cannot include.
#include "config/help.hpp"
