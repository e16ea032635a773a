// The page's rest work: the sound layer's, which has no thread to do it.
#include "audio/sndlayer_web.h"
#include "shell/web/web.h"

void WebRestWork()
{
    SndWebPump();
}
