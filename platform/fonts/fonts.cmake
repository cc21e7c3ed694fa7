# placeholder until the font conversion exists
set(TORTEL_FONT_SOURCES "")
