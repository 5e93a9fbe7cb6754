#pragma once

// The command ids that the measurement windows handle, as the programs' menus and toolbars give
// them.
namespace WindowCommand {
inline constexpr int WindowProperties = 32801;
inline constexpr int RightAxisFromZero = 32803;
inline constexpr int RightAxisMinToMax = 32804;
inline constexpr int ZoomOut = 32815;
inline constexpr int LeftAxisFromZero = 32816;
inline constexpr int LeftAxisMinToMax = 32817;
inline constexpr int ZoomIn = 32824;
} // namespace WindowCommand
