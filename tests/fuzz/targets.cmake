# The fuzz targets: fuzz_target(NAME SOURCES...) builds NAME_fuzz.cpp of
# this folder with the project sources it needs (paths from the repository
# root; every file of shell/ comes with every target) and
# seeds it from corpus/NAME/. A new target is one line here, its .cpp and
# its seeds.
fuzz_target(level kegway/level.cpp kegway/rules.cpp kegway/rules_hexgrid.cpp)
fuzz_target(levlist kegway/levelset.cpp)
fuzz_target(control kegway/levelset.cpp)
fuzz_target(prefs kegway/prefs.cpp kegway/levelset.cpp kegway/settings.cpp)
fuzz_target(datafile)
fuzz_target(hiscore)
fuzz_target(molehisc tunnelix/scores.cpp tunnelix/prefs.cpp)
fuzz_target(molepref tunnelix/prefs.cpp)
fuzz_target(recording)
fuzz_target(display)
