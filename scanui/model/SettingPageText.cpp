/*
 * Builds the thirteen text lines of a saved-settings page from one ScanRequest. Labels come from
 * the PageTexts text callback, and filter and pattern names from its lists. Lines assembles them
 * in page order, using WindowLine for the window line and ToneLine for the five tone lines.
 */
#include "SettingPageText.h"

#include <algorithm>
#include <cstdio>

namespace {

template <class... Values>
std::string Format(const char* format, Values... values) {
  char line[256];
  // snprintf cuts each line at 255 characters, so a long label is truncated.
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

std::string Labelled(const std::string& label, const std::string& value) {
  return Format("%s : %s", label.c_str(), value.c_str());
}

std::string NameAt(const std::vector<std::string>& names, int index) {
  // An index outside the list, including a negative one, gives an empty name.
  return index >= 0 && index < static_cast<int>(names.size()) ? names[static_cast<size_t>(index)] : std::string();
}

// Tone value k (a, b, c, d, e) of tone set `set`.
int Tone(const ScanRequest& request, int toneIndex, int set) {
  switch (toneIndex) {
    case 0: return request.ToneA[set];
    case 1: return request.ToneB[set];
    case 2: return request.ToneC[set];
    case 3: return request.ToneD[set];
    // Any index other than 0 to 3 reads ToneE.
    default: return request.ToneE[set];
  }
}

}  // namespace

std::vector<std::string> SettingPageText::Lines(const ScanRequest& request, const PageTexts& texts) {
  const auto& text = texts.text;
  const auto yesNo = [&](bool on) { return text(on ? 2158 : 2159); };
  // An out-of-range mode is clamped, so the mode text id stays within 2152 to 2155.
  const int mode = std::clamp<int>(request.Param.ScanMode, 0, 3);
  // The tone lines follow tone index 0 to 4, so their label ids come in the order 2017, 2018,
  // 2020, 2019, 2021.
  return {
      Labelled(text(2057), text(2152 + mode)),
      Format("%s : %d", text(2015).c_str(), request.Param.Resolution),
      WindowLine(request, texts),
      Labelled(text(2305), yesNo(request.NoColorTable == 0)),
      ToneLine(request, texts, 2017, 0),
      ToneLine(request, texts, 2018, 1),
      ToneLine(request, texts, 2020, 2),
      ToneLine(request, texts, 2019, 3),
      ToneLine(request, texts, 2021, 4),
      Labelled(text(2065), NameAt(texts.filterNames, request.Filter)),
      Labelled(text(2066), mode == 3 ? NameAt(texts.patternNames, request.HTPattern) : std::string()),
      Labelled(text(2067), yesNo(request.Invert != 0)),
      Labelled(text(2068), yesNo(request.FillEdges != 0)),
  };
}

std::string SettingPageText::WindowLine(const ScanRequest& request, const PageTexts& texts) {
  // Window values are taken as inches and multiplied by 2.54 for centimetres. Example: a Right of
  // 8.5 shows as 21.59.
  const double scale = texts.inches ? 1.0 : 2.54;
  const ScanParamBlock& p = request.Param;
  return Format("%s /%s : (%.2f, %.2f) x (%.2f, %.2f)", texts.text(2151).c_str(), texts.inches ? "in" : "cm",
                p.Left * scale, p.Top * scale, p.Right * scale, p.Bottom * scale);
}

std::string SettingPageText::ToneLine(const ScanRequest& request, const PageTexts& texts, int labelId,
                                      int toneIndex) {
  const std::string label = texts.text(labelId);
  // This switch uses the unclamped ScanMode. Mode 0 shows sets 1 to 3 as R, G, B. Mode 2 shows a
  // value only on the first tone line. Other modes show the one set chosen by the clamped
  // ImgChannel.
  switch (request.Param.ScanMode) {
    case 0:
      return Format("%s : (R,G,B) = (%d, %d, %d)", label.c_str(), Tone(request, toneIndex, 1),
                    Tone(request, toneIndex, 2), Tone(request, toneIndex, 3));
    case 2:
      if (toneIndex != 0) return label + " :";
      // The threshold is shown as 128 minus its value, clamped to plus or minus 100. Example: a
      // threshold of 100 shows as 28.
      return Format("%s : %d", label.c_str(), std::clamp(128 - request.Param.Threshold, -100, 100));
    default:
      return Format("%s : %d", label.c_str(), Tone(request, toneIndex, std::clamp<int>(request.Param.ImgChannel, 0, 3)));
  }
}
