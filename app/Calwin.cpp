#include "app/Calwin.h"
