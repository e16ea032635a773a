# How the web game is linked: one module that the page starts afresh for every run, sleeping
# where the game rests, with the pictures and sounds in one package beside it.
set(QZ_DATADIR "" CACHE PATH "The native build's folder holding bmp/ and sound/")
if(NOT QZ_DATADIR)
  message(FATAL_ERROR "QZ_DATADIR must name the native build that made bmp/ and sound/")
endif()
set_target_properties(quibberzap PROPERTIES SUFFIX .js)
target_link_options(quibberzap PRIVATE
  # Allegro reaches rest() through a function pointer, so every indirect call may sleep.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  # The decoders never rest: left as they are, they stay small and fast.
  "SHELL:-sASYNCIFY_REMOVE=['*openmpt*','*OpenMPT*','*vorbis*','ov_*','ogg*','sf_*','psf_*','*FLAC*','opus*','silk*','celt*']"
  # Each run is a fresh instance whose globals start from their initial values.
  -sMODULARIZE -sEXPORT_NAME=Quibberzap -sEXIT_RUNTIME
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=stringToUTF8,lengthBytesUTF8
  "SHELL:--preload-file ${QZ_DATADIR}/bmp@/bmp" "SHELL:--preload-file ${QZ_DATADIR}/sound@/sound")
