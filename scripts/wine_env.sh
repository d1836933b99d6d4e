# Sourced by the run and test scripts: a private Wine prefix and, without a
# display, a private Xvfb. kelp_wine_cleanup stops whatever was started here.
KELP_WINE=/usr/lib/wine/wine64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

# kelp_wine_start [PREFIX]: returns non-zero, saying why, when Xvfb or the
# prefix cannot be made ready; a test run on a half-started Wine only misleads.
kelp_wine_start() {
  export WINEPREFIX=${1:-$(mktemp -d /tmp/kelp-wine.XXXXXX)}
  KELP_OWN_PREFIX=$WINEPREFIX
  local own_display=0
  if [[ -z ${DISPLAY:-} || ${KELP_FORCE_XVFB:-} == 1 ]]; then
    # Xvfb picks a free display itself and writes its number to the pipe once
    # it accepts connections, so two runs side by side cannot race for one.
    local fifo display
    fifo=$(mktemp -u /tmp/kelp-xvfb.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    KELP_XVFB_PID=$!
    if ! read -r -t 20 display <"$fifo" || [[ -z $display ]]; then
      rm -f "$fifo"
      echo "wine_env: Xvfb did not start" >&2
      return 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$display"
    own_display=1
  fi
  if ! "$KELP_WINE" wineboot -i </dev/null >/dev/null 2>&1; then
    echo "wine_env: wineboot failed for $WINEPREFIX" >&2
    return 1
  fi
  # A program that crashes ends at once instead of waiting in the debugger until the
  # run's time-out. Xvfb has no window manager; unmanaged windows spare Wine a 2 s
  # wait on every window it shows.
  local settings=$WINEPREFIX/kelp-test-settings.reg
  {
    printf 'REGEDIT4\n\n'
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\n"Debugger"=""\n"Auto"="0"\n\n'
    if ((own_display)); then printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Managed"="N"\n'; fi
  } >"$settings"
  # Wine maps the Unix root as drive Z:.
  if ! "$KELP_WINE" regedit /S "Z:${settings//\//\\}" </dev/null >/dev/null 2>&1; then
    echo "wine_env: cannot write the test settings into $WINEPREFIX" >&2
    return 1
  fi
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
  [[ -n ${KELP_OWN_PREFIX:-} && $KELP_OWN_PREFIX == /tmp/kelp-wine.* ]] || return 0
  # The registry files can still be written after `wineserver -w` returns: try again
  # for a moment rather than leave a half-removed prefix and a warning behind.
  local try
  for try in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$KELP_OWN_PREFIX" 2>/dev/null
    [[ -e $KELP_OWN_PREFIX ]] || return 0
    sleep 0.3
  done
  echo "wine_env: could not remove $KELP_OWN_PREFIX" >&2
  return 0
}
