#include "DrawHistogram.h"
