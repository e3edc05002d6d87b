// The browser build has no libcurl: HttpTransferBrowser.cpp serves its requests.
#ifndef __EMSCRIPTEN__
#include "platform/cloud/CurlLibrary.h"

namespace {

struct Started {
    // The initialisers go by position, so their order has to match the members of CurlLibrary.
    CurlLibrary library{curl_global_init,         curl_easy_init,     curl_easy_cleanup,
                        curl_easy_setopt,         curl_easy_getinfo,  curl_easy_strerror,
                        curl_multi_init,          curl_multi_cleanup, curl_multi_add_handle,
                        curl_multi_remove_handle, curl_multi_perform, curl_multi_poll,
                        curl_multi_info_read,     curl_slist_append,  curl_slist_free_all};
    bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
};

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* error) {
    // A function-local static is built once even when several threads call together, so the others
    // wait for curl_global_init to end. A failure is remembered and not tried again.
    static const Started started;
    if (!started.ok) {
        *error = "libcurl cannot be initialised";
        return nullptr;
    }
    return &started.library;
}
#endif
