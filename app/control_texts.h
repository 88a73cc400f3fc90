#pragma once
// The window's own texts besides the fields: its title, the captions and
// hints of its controls, the chart's hint. The desktop window and the page
// in a browser both take them from here.

#include <array>
#include <string_view>

namespace nelin {

struct ControlText {
    std::string_view control; // the layout's name: "Button1", "Label9" ...
    std::string_view text;
    std::string_view hint; // shown on hover; empty for none
};

inline constexpr std::string_view WindowTitle = "Nelineárny elektrický systém";

inline constexpr std::array<ControlText, 8> ControlTexts{{
    {"Label2", "Nelineárny elektrický systém", ""},
    {"Label9", "Výstup", ""},
    {"Label10", "Nastavenie parametrov:", ""},
    {"Button1", "Vykresli", "Vykreslí všetky grafy."},
    {"Button2", "Ulož", "Uloží grafy a \"výstup\" do suborov vo formate: rok:mesiac:den:hodina:min:sekunda..."},
    {"Button3", "Krokuj", "Po stlačení <ENTER> alebo ľavého tlačidla myši vykreslí bod."},
    {"Button4", "Pomoc", ""},
    {"CheckBox1", "s diódou", ""},
}};

inline constexpr std::string_view ChartHint =
    "zväčšovanie/zmenšovanie grafu označením časti grafu zľava-doprava/ zprava-doľava.";

// What the page adds for fingers and for the right mouse button.
inline constexpr std::string_view ChartGesturesHint =
    "Pravým tlačidlom myši alebo dvoma prstami graf posuniete, roztiahnutím dvoch prstov ho zväčšíte. "
    "Dlhé stlačenie a ťah označí časť grafu ako ľavé tlačidlo myši, dvojité ťuknutie vráti celý graf.";

// The page's sweep of one field, below the window's controls.
struct SweepControlTexts {
    std::string_view title, field, from, to, step, run, stop, save;
    // The table's columns after the run's number and the field's value.
    std::array<std::string_view, 6> columns;
    // The progress: "{done} z {count} behov", ended or stopped.
    std::string_view running, finished, stopped;
};
inline constexpr SweepControlTexts SweepTexts{
    "Rozmietanie parametra",
    "parameter:",
    "od:",
    "do:",
    "krok:",
    "Rozmietaj",
    "Zastav",
    "Ulož súhrn",
    {"č.", "perióda [s]", "amplitúda Uc [V]", "rast za periódu", "trend", "poznámka"},
    "beží: {done} z {count} behov",
    "hotovo: {done} z {count} behov",
    "zastavené: {done} z {count} behov",
};

// The caption of the message boxes: the program's name.
inline constexpr std::string_view MessageCaption = "Nelin";

} // namespace nelin
