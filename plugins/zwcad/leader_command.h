// The command KRLEADER: a leader from a placed part to a text with its model
// name, grouped, repeated until the user ends it.
#pragma once

namespace krzw {

constexpr const char16_t kLeaderPositionPrompt[] = u"\n注釈位置指示:";
constexpr const char kLeaderGroupStem[] = "KESTRELACAD_LG";
constexpr double kLeaderTextHeight = 2.5;

void CmdKRLEADER();

}  // namespace krzw
