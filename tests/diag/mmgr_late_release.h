#pragma once

// The block that the shared helper library holds from its load to its unload.
const void *lateBlock();
