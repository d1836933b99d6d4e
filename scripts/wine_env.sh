# Sourced by the run and test scripts: a private Wine prefix and, without a
# display, a private Xvfb. kelp_wine_cleanup stops whatever was started here.
KELP_WINE=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

kelp_wine_start() {
  export WINEPREFIX=${1:-$(mktemp -d /tmp/kelp-wine.XXXXXX)}
  KELP_OWN_PREFIX=$WINEPREFIX
  if [[ -z ${DISPLAY:-} || ${KELP_FORCE_XVFB:-} == 1 ]]; then
    local n
    for n in $(seq 90 140); do [[ -e /tmp/.X$n-lock ]] || break; done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
    KELP_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
  fi
  "$KELP_WINE" wineboot -i </dev/null >/dev/null 2>&1 || true
}

kelp_wine_cleanup() {
  if [[ -n ${KELP_OWN_PREFIX:-} ]]; then
    WINEPREFIX=$KELP_OWN_PREFIX wineserver -k >/dev/null 2>&1 || true
    WINEPREFIX=$KELP_OWN_PREFIX wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ -n ${KELP_XVFB_PID:-} ]]; then
    kill "$KELP_XVFB_PID" 2>/dev/null || true
    wait "$KELP_XVFB_PID" 2>/dev/null || true
  fi
}

kelp_wine_remove_prefix() {
  [[ -n ${KELP_OWN_PREFIX:-} && $KELP_OWN_PREFIX == /tmp/kelp-wine.* ]] && rm -rf "$KELP_OWN_PREFIX"
  return 0
}
