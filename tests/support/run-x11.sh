#!/bin/sh
# Runs a test binary on a private Xvfb server under the xcb platform, so that its windows
# get what a real X server sends (Delete with the text U+007F, focus and activation).
# Each run finds a free display of its own (xvfb-run -a), so several run side by side.
# Without xvfb-run or xdotool the binary runs offscreen with VORDA_X11_AUSENTE saying what
# is missing, and its X11 cases skip with that message (VORDA_REQUIERE_X11).
faltan=
for programa in xvfb-run Xvfb xdotool; do
  command -v "$programa" >/dev/null 2>&1 || faltan="$faltan $programa"
done
if [ -n "$faltan" ]; then
  VORDA_X11_AUSENTE="missing:$faltan (tools/install-deps.sh installs them)" \
    QT_QPA_PLATFORM=offscreen exec "$@"
fi
exec xvfb-run -a -s '-screen 0 1600x1000x24 -nolisten tcp' \
  env QT_QPA_PLATFORM=xcb VORDA_X11_AUSENTE= "$@"
