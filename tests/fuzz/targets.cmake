# The fuzz targets: fuzz_target(NAME SOURCES...) builds NAME_fuzz.cpp of
# this folder with the project sources it needs (paths from the repository
# root; shell/textfile.cpp, shell/system.cpp and shell/quit.cpp come with every target) and
# seeds it from corpus/NAME/. A new target is one line here, its .cpp and
# its seeds.
fuzz_target(level kegway/level.cpp kegway/playfield.cpp kegway/hexgrid.cpp)
fuzz_target(levlist kegway/levelset.cpp)
fuzz_target(control kegway/levelset.cpp)
fuzz_target(prefs kegway/prefs.cpp kegway/levelset.cpp kegway/settings.cpp shell/saves.cpp shell/pages.cpp)
fuzz_target(datafile shell/datafile.cpp)
fuzz_target(hiscore shell/hiscore.cpp)
fuzz_target(molehisc tunnelix/scoretable.cpp tunnelix/prefs.cpp)
fuzz_target(molepref tunnelix/prefs.cpp)
