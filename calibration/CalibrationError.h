#pragma once

// Abandons the rest of a Calculate run after the user has been told the reason.
class CalibrationError {};
