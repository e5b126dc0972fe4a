// A place in a list or map of the framework: opaque to callers, null past the end.
#pragma once

struct W95_POSITION;
typedef W95_POSITION* POSITION;
