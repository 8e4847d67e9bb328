// Listening tools: render any effect or track through the mixer into a WAV file.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace sw::sound {

// Plays one asset through a fresh mixer (tracks loop the way the game plays them) and writes
// `seconds` of it as a 16-bit stereo 48 kHz WAV. False, with a reason in `error`, for an
// unknown name or a file that cannot be written.
bool render_wav(std::string_view name, double seconds, const std::string& path, std::string* error);

// Writes interleaved stereo 48 kHz samples (a game's whole mix, say) as a 16-bit WAV.
bool write_wav(const std::string& path, const std::vector<float>& interleaved, std::string* error);

// Every asset into `dir` (created if missing) as NAME.wav: effects for their own length,
// looping tracks for 70 s or one loop and ten seconds past it, whichever is longer (so the loop
// point is in the file), one-shot tracks to their end.
bool export_all(const std::string& dir, std::string* error);

// The length export_all() renders an asset for, in seconds (0 for an unknown name).
double export_seconds(std::string_view name);

}  // namespace sw::sound
