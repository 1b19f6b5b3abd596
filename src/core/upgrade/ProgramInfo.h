#pragma once

// The program's version, shown by the about box and compared by the upgrade check; the build
// gives it from the project's version.
inline constexpr char kProgramVersion[] = FERROWIND_VERSION;

// The maker's web server: home page, contact and manual pages, upgrade descriptor.
inline constexpr char kServerAddress[] = "https://www.ferrowind.example";
