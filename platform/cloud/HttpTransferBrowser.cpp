#include "platform/cloud/HttpTransfer.h"

// The browser build's transfer, through the page's own XMLHttpRequest. The clients' work runs
// on the page's one thread there and expects its answer on return, so the request is a
// synchronous one: the page waits for it. A window's synchronous request cannot set its own
// timeout (the browser's applies) nor refuse a redirect; the server must send the
// cross-origin headers a page needs. Bodies travel as bytes both ways.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Sends the request and keeps the answer in the page; the answer's length, or -1 when the
// request failed (the reason kept instead). `*status` gets the status code.
EM_JS(int, LudoHttpSend,
      (const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       const char* user, const char* password, int* status),
      {
          var kept = Module["ludoHttp"] = {body : "", error : ""};
          var xhr = new XMLHttpRequest();
          try {
              xhr.open(UTF8ToString(method), UTF8ToString(url), false);
              // Each byte of the answer as one character, undecoded.
              xhr.overrideMimeType("text/plain; charset=x-user-defined");
              UTF8ToString(headers).split("\n").forEach(function(line) {
                  var colon = line.indexOf(":");
                  if (colon > 0) {
                      xhr.setRequestHeader(line.slice(0, colon).trim(),
                                           line.slice(colon + 1).trim());
                  }
              });
              var login = UTF8ToString(user) + ":" + UTF8ToString(password);
              if (login != ":") {
                  xhr.setRequestHeader("Authorization",
                                       "Basic " + btoa(unescape(encodeURIComponent(login))));
              }
              xhr.send(bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : null);
          } catch (e) {
              // Its name only: the browser's message repeats the address.
              kept.error = "the browser's request failed: " + (e && e.name ? e.name : "error");
              return -1;
          }
          if (xhr.status == 0) {
              kept.error = "no answer (network error or refused by the browser)";
              return -1;
          }
          HEAP32[status >> 2] = xhr.status;
          kept.body = xhr.responseText || "";
          return kept.body.length;
      });

// Copies the kept answer's bytes to `out` (none when null) and forgets it.
EM_JS(void, LudoHttpTakeBody, (char* out), {
    var text = Module["ludoHttp"].body;
    for (var i = 0; out && i < text.length; i++) {
        HEAPU8[out + i] = text.charCodeAt(i) & 0xff;
    }
    Module["ludoHttp"] = null;
});

// The kept reason of a failed request's length in bytes, then its text.
EM_JS(int, LudoHttpErrorLength, (), { return lengthBytesUTF8(Module["ludoHttp"].error); });
EM_JS(void, LudoHttpTakeError, (char* out, int size), {
    stringToUTF8(Module["ludoHttp"].error, out, size);
    Module["ludoHttp"] = null;
});

}  // namespace

void HttpTransfer::Initialise() {}

HttpResponse HttpTransfer::Perform(const HttpRequest& request, const CloudConfig& config,
                                   const std::atomic<bool>& cancel) {
    HttpResponse response;
    if (cancel.load()) {
        response.error = "cancelled";
        return response;
    }
    std::string headers;
    for (const std::string& line : request.headers) {
        headers += line + "\n";
    }
    int status = 0;
    const int length = LudoHttpSend(request.method.c_str(), request.url.c_str(), headers.c_str(),
                                    request.body.data(), static_cast<int>(request.body.size()),
                                    config.user.c_str(), config.password.c_str(), &status);
    if (length < 0) {
        std::string reason(static_cast<std::size_t>(LudoHttpErrorLength()) + 1, '\0');
        LudoHttpTakeError(reason.data(), static_cast<int>(reason.size()));
        reason.resize(reason.find('\0'));
        response.error = reason.empty() ? "request ended without an answer" : reason;
        return response;
    }
    if (static_cast<std::size_t>(length) > request.maxBytes) {
        LudoHttpTakeBody(nullptr);
        response.error = "answer larger than " + std::to_string(request.maxBytes) + " bytes";
        return response;
    }
    response.body.resize(static_cast<std::size_t>(length));
    LudoHttpTakeBody(response.body.data());
    response.answered = true;
    response.status = status;
    return response;
}

#endif
