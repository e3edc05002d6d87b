/*
 * Performs one HTTP request with libcurl on the calling thread and turns the result into a
 * response or a reason for failure. Perform sets up a fresh easy handle, drives it through the
 * thread's multi handle in short steps, then reads the outcome. During those steps libcurl calls
 * Write and Header on the same thread, so the receiving record they share with the loop needs no
 * lock. That record carries the time of the last data, which the loop uses to detect a stall.
 */
#include "platform/cloud/HttpTransfer.h"

// The browser build has no libcurl: HttpTransferBrowser.cpp serves it.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// What the write callback fills while the answer arrives.
struct Receiving {
    // Lets Write ask for the status, which its own arguments do not give.
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    // Moved on by header lines as well as body bytes, so slow headers do not count as a stall.
    Clock::time_point lastByte = Clock::now();
    // Where a streamed answer's bytes go once its status shows it is one (2xx).
    const std::function<void(std::string_view)>* onBytes = nullptr;
    // Decided at the first body bytes and then kept for the rest of the answer.
    bool streaming = false;
    std::vector<std::string> headers;
};

// More header lines than an answer of our servers has; the rest are not kept.
constexpr std::size_t MaxHeaderLines = 64;

// libcurl takes any return value other than the number of bytes offered as a failure and ends the
// transfer.
size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* receiving = static_cast<Receiving*>(user);
    const std::size_t bytes = size * count;
    receiving->lastByte = Clock::now();
    // An answer that is not 2xx puts its first bytes in the body, so the status is not asked for
    // again and the answer is gathered under the size limit.
    if (receiving->onBytes && !receiving->streaming && receiving->body.empty()) {
        long status = 0;
        curl_easy_getinfo(receiving->easy, CURLINFO_RESPONSE_CODE, &status);
        receiving->streaming = status >= 200 && status < 300;
    }
    if (receiving->streaming) {
        (*receiving->onBytes)(std::string_view(data, bytes));
        return bytes;
    }
    // Checked before appending, so the body never exceeds the limit: with a limit of 10 and 8
    // bytes held, 2 more fit and 3 are refused. A limit of 0 refuses any body bytes.
    if (receiving->body.size() + bytes > receiving->maxBytes) {
        receiving->tooLarge = true;
        return CURL_WRITEFUNC_ERROR;
    }
    receiving->body.append(data, bytes);
    return bytes;
}

size_t Header(char* data, size_t size, size_t count, void* user) {
    auto* receiving = static_cast<Receiving*>(user);
    receiving->lastByte = Clock::now();
    std::string line(data, size * count);
    // libcurl passes each header line with its line ending. The blank line that closes the headers
    // becomes empty here and is not kept.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    if (line.starts_with("HTTP/")) {
        receiving->headers.clear();  // a new answer (after a 100 Continue)
    } else if (!line.empty() && receiving->headers.size() < MaxHeaderLines) {
        receiving->headers.push_back(std::move(line));
    }
    // The full size is returned even for a line that was not kept, or libcurl would end the
    // transfer.
    return size * count;
}

// These deleters let Perform return early at any point without leaking a libcurl handle or list.
struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

#endif

std::string HttpResponse::Describe() const {
    // The status means something only once an answer arrived; until then the reason is given. An
    // answered 404 reads "status 404".
    if (!answered) {
        return error.empty() ? "no answer" : error;
    }
    return "status " + std::to_string(status);
}

#ifndef __EMSCRIPTEN__
void HttpTransfer::Initialise() {
    // libcurl is initialised by the first request, on whatever thread.
}

HttpResponse HttpTransfer::Perform(const HttpRequest& request, const CloudConfig& config,
                                   const std::atomic<bool>& cancel) {
    HttpResponse response;
    // Once for the process, by the first request: a run that never goes online never starts
    // its TLS library.
    static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    // The static is set once, so a failed initialisation makes every later request in the process
    // fail here too.
    if (!started) {
        response.error = "libcurl cannot be initialised";
        return response;
    }
    // The thread's connections live in its multi handle, from one request to the next.
    thread_local std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    // A new handle for each request, so no option or login carries over from the one before.
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy || !multi) {
        response.error = "cannot start a request";
        return response;
    }
    Receiving receiving;
    receiving.easy = easy.get();
    receiving.maxBytes = request.maxBytes;
    receiving.onBytes = request.onBytes ? &request.onBytes : nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, ListDeleter> headers;
    for (const std::string& line : request.headers) {
        // The list is released before it is extended; otherwise reset would free the very nodes
        // that the new head still points to.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    }
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as an ordinary answer with its 3xx status, and the request is not
    // repeated at another address.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for timeouts, which is needed when several threads send
    // requests.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, config.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, config.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &receiving);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, Header);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &receiving);
    // Lets libcurl refuse an answer by its announced size. Write still counts the bytes, since a
    // server need not announce one. Streams are exempt because they have no set length.
    if (request.maxBytes > 0 && !request.onBytes) {
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
    }
    if (!config.user.empty() || !config.password.empty()) {
        curl_easy_setopt(e, CURLOPT_USERNAME, config.user.c_str());
        curl_easy_setopt(e, CURLOPT_PASSWORD, config.password.c_str());
        // Naming Basic alone makes libcurl send the login with the first request, without waiting
        // for a 401.
        curl_easy_setopt(e, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    }
    if (headers) {
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    }
    if (request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        // libcurl keeps this pointer without copying the body, so the request must stay unchanged
        // until the transfer ends. The size is given separately so that zero bytes in the body do
        // not cut it short.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }

    // Driven step by step so that a stall or a cancel ends it within a tenth of a second.
    curl_multi_add_handle(multi.get(), e);
    // Restarted here so that setup time does not count. Connecting does count, as no data arrives
    // during it.
    receiving.lastByte = Clock::now();
    const auto stall = std::chrono::milliseconds(config.stallTimeoutMs);
    int running = 1;
    bool stalled = false;
    while (running > 0) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        // Comes before the cancel and stall checks, so a transfer that finished in this step keeps
        // its answer.
        if (running == 0) {
            break;
        }
        if (cancel.load() || (request.cancel && request.cancel->load())) {
            response.error = "cancelled";
            break;
        }
        if (Clock::now() - receiving.lastByte > stall) {
            stalled = true;
            break;
        }
        // Wakes early when there is socket activity; the 100 ms limit sets how late a cancel or a
        // stall can be noticed.
        curl_multi_poll(multi.get(), nullptr, 0, 100, nullptr);
    }
    CURLcode result = CURLE_OK;
    bool finished = false;
    int left = 0;
    // Read before the handle is removed, since removing it discards its pending message. The multi
    // handle holds just this one transfer, so a done message is about it. After a cancel or a
    // stall there is none, and finished stays false.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
            finished = true;
        }
    }
    // The easy handle must leave the multi handle before it is cleaned up. The multi handle itself
    // stays, with its open connections, for the thread's next request.
    curl_multi_remove_handle(multi.get(), e);
    if (stalled) {
        response.error = "no data for " + std::to_string(config.stallTimeoutMs) + " ms";
    } else if (receiving.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
    } else if (finished && result == CURLE_OK) {
        response.answered = true;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &response.status);
        response.body = std::move(receiving.body);
        response.headers = std::move(receiving.headers);
    } else if (finished) {
        // The error buffer has the more detailed text but may be left empty, in which case the
        // general text for the code is used.
        response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
    } else if (response.error.empty()) {
        response.error = "request ended without an answer";
    }
    return response;
}
#endif
