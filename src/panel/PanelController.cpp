#include "panel/PanelController.h"
