// The bodies of the calls into web/platform.js: each passes its arguments on to Module.hg.
#include "backends/web/WebBridge.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, js_render, (const char* changes), { Module.hg.render(UTF8ToString(changes)); });
// Pointers reach these bodies as plain numbers, addresses in the module's memory. UTF8ToString
// decodes from there up to the terminating zero into a separate JavaScript string, so the caller's
// buffer is needed only during the call.
EM_JS(void, js_log, (int level, const char* text), { Module.hg.log(level, UTF8ToString(text)); });

// A JavaScript string cannot be returned as a char*, so newString places the text in the module's
// memory and its address is returned.
EM_JS(char*, js_prefs_get, (const char* key), {
  return Module.hg.newString(Module.hg.prefsGet(UTF8ToString(key)));
});
// Reduces whatever prefsSet returns to exactly 1 or 0 for the int on the C++ side.
EM_JS(int, js_prefs_set, (const char* key, const char* value), {
  return Module.hg.prefsSet(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});
EM_JS(void, js_prefs_delete, (const char* key), { Module.hg.prefsDelete(UTF8ToString(key)); });

// The body goes by length, so it may contain zero bytes. slice copies it: 3 bytes at address 1000
// are bytes 1000 to 1002. A mere view would show later changes to that memory, and the request
// outlasts this call. As a double, maxBodyBytes can exceed the range of a 32-bit int.
EM_JS(void, js_http_send, (int id, const char* method, const char* url, const char* headers,
                           const char* body, int bodyLength, int timeoutMs, double maxBodyBytes), {
  Module.hg.httpSend(id, UTF8ToString(method), UTF8ToString(url), UTF8ToString(headers),
                     HEAPU8.slice(body, body + bodyLength), timeoutMs, maxBodyBytes);
});

EM_JS(void, js_http_abort, (int id), { Module.hg.httpAbort(id); });

EM_JS(void, js_room_connect, (int id, const char* target), {
  Module.hg.roomConnect(id, UTF8ToString(target));
});
EM_JS(void, js_room_send, (int id, const char* text), {
  Module.hg.roomSend(id, UTF8ToString(text));
});
EM_JS(void, js_room_close, (int id), { Module.hg.roomClose(id); });
EM_JS(char*, js_room_origin, (), { return Module.hg.newString(location.origin); });

// Copied for the same reason: the digest arrives later, when the caller's string may be gone. `id`
// is what matches it to its callback in WebCrypto.
EM_JS(void, js_sha256, (int id, const char* data, int length), {
  Module.hg.sha256(id, HEAPU8.slice(data, data + length));
});

EM_JS(void, js_audio_load_file, (int clip, const char* url), {
  Module.hg.audioLoadFile(clip, UTF8ToString(url));
});
EM_JS(void, js_audio_load_pack_clip, (int clip, const char* locale, double offset, double size), {
  Module.hg.audioLoadPackClip(clip, UTF8ToString(locale), offset, size);
});
// WebSource passes its own position as `offset`, so a sound resumed or moved starts in the middle
// of the clip. `source` is the number that later stop and volume calls must use.
EM_JS(void, js_audio_play, (int source, int clip, double offset, double volume, int loop,
                            double rate), {
  Module.hg.audioPlay(source, clip, offset, volume, loop !== 0, rate);
});
EM_JS(void, js_audio_stop, (int source), { Module.hg.audioStop(source); });
EM_JS(void, js_audio_volume, (int source, double volume), {
  Module.hg.audioVolume(source, volume);
});
EM_JS(void, js_audio_one_shot, (int clip, double volume, double rate), {
  Module.hg.audioOneShot(clip, volume, rate);
});

EM_JS(void, js_audio_free, (int clip), { Module.hg.audioFree(clip); });

// All four texts are decoded before packFetch is entered, so the fetches may outlast the C++
// strings.
EM_JS(void, js_pack_fetch, (const char* locale, const char* manifestUrl, const char* dataUrl,
                            const char* headers), {
  Module.hg.packFetch(UTF8ToString(locale), UTF8ToString(manifestUrl), UTF8ToString(dataUrl),
                      UTF8ToString(headers));
});
EM_JS(void, js_speech_speak, (int utterance, const char* text, const char* voice, double volume,
                              double rate), {
  Module.hg.speechSpeak(utterance, UTF8ToString(text), UTF8ToString(voice), volume, rate);
});
// Pause, resume and cancel carry no utterance number, so they cannot single one out.
EM_JS(void, js_speech_pause, (), { Module.hg.speechPause(); });
EM_JS(void, js_speech_resume, (), { Module.hg.speechResume(); });
EM_JS(void, js_speech_cancel, (), { Module.hg.speechCancel(); });
EM_JS(char*, js_locale_saved, (), { return Module.hg.newString(Module.hg.localeSaved()); });
EM_JS(void, js_locale_save, (const char* code), { Module.hg.localeSave(UTF8ToString(code)); });
EM_JS(void, js_locale_fetch, (const char* locale), {
  Module.hg.localeFetch(UTF8ToString(locale));
});
EM_JS(void, js_set_language, (const char* code), { Module.hg.setLanguage(UTF8ToString(code)); });

EM_JS(void, js_open_url, (const char* url), { Module.hg.openUrl(UTF8ToString(url)); });
EM_JS(void, js_leave, (), { Module.hg.leave(); });
EM_JS(void, js_keep_awake, (int awake), { Module.hg.keepAwake(awake !== 0); });
// clang-format on
