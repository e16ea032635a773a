// The page's rest work for a build whose sound layer needs none.
#include "shell/web/web.h"

void WebRestWork() {}
