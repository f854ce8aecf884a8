// The calls from the core into web/platform.js. Each forwards to the page's host object
// (Module.hg, set by platform.js before the core starts). Texts are UTF-8; a text returned by the
// page is allocated with malloc and freed by the caller.
#pragma once

#include <cstdint>

extern "C" {
// The UI tree's changes of one frame (see WebUi.cpp for the record format).
void js_render(const char* changesJson);
void js_log(int level, const char* text);

// localStorage, under the app's namespace. js_prefs_get returns null when the key is absent.
char* js_prefs_get(const char* key);
int js_prefs_set(const char* key, const char* value);  // 0 when the browser refused (quota)
void js_prefs_delete(const char* key);

// fetch. The page answers with hg_http_progress and hg_http_done.
void js_http_send(int id, const char* method, const char* url, const char* headersJson,
                  const char* body, int bodyLength, int timeoutMs, double maxBodyBytes);
void js_http_abort(int id);

// The table room's WebSockets on the page's origin ("/room..."). The page answers with
// hg_room_event: 0 opened, 1 a text frame, 2 closed with its code and reason.
void js_room_connect(int id, const char* target);
void js_room_send(int id, const char* text);
void js_room_close(int id);  // from this side: no event follows
char* js_room_origin();      // the page's origin, for the join link

// SHA-256 (Web Crypto, or the page's own where the page is not a secure context).
void js_sha256(int id, const char* data, int length);

// Audio. Clips are numbered by the core; the page answers a load with hg_clip_ready.
void js_audio_load_file(int clip, const char* url);
void js_audio_load_pack_clip(int clip, const char* locale, double offset, double size);
void js_audio_play(int source, int clip, double offset, double volume, int loop, double rate);
void js_audio_stop(int source);
void js_audio_volume(int source, double volume);
void js_audio_one_shot(int clip, double volume, double rate);
void js_audio_free(int clip);  // the core dropped the clip: the page forgets its sound

// A locale's narration pack: the page fetches both files and answers with hg_pack_manifest and
// hg_pack_data.
void js_pack_fetch(const char* locale, const char* manifestUrl, const char* dataUrl,
                   const char* headersJson);
// Device voices. The page lists them with hg_speech_voices and ends utterances with
// hg_speech_ended (also when one fails or is cut off by the next).
void js_speech_speak(int utterance, const char* text, const char* voice, double volume,
                     double rate);
void js_speech_pause();
void js_speech_resume();
void js_speech_cancel();
// A locale's own content (its string tables, its help): the page fetches it, hands its files over
// with hg_content and answers with hg_locale_content.
void js_locale_fetch(const char* locale);
// The locale the user chose last time (null when none) and storing a new choice.
char* js_locale_saved();
void js_locale_save(const char* code);
// The language of the shown texts, for the page's lang (line breaking, hyphenation, voices).
void js_set_language(const char* code);

void js_open_url(const char* url);
// Leaves the app as a page does: back to the page before it, where there is one.
void js_leave();
void js_keep_awake(int awake);
}
