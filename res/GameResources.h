// The game's resource table: templates, menu, accelerators, strings and embedded pictures.
#pragma once

#include "platform/base/Resources.h"

const ResourceTable& GameResources();
