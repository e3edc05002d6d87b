#include "platform/cloud/HttpTransfer.h"

// The browser build's transfer. The clients' work runs on the page's one thread there, where
// a request cannot wait for its answer; until they speak through the browser's fetch, every
// request fails at once, as with no network, and the game plays offline.
#ifdef __EMSCRIPTEN__

void HttpTransfer::Initialise() {}

HttpResponse HttpTransfer::Perform(const HttpRequest&, const CloudConfig&,
                                   const std::atomic<bool>&) {
    HttpResponse response;
    response.error = "no network client in the browser build";
    return response;
}

#endif
