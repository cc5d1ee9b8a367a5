#!/usr/bin/env bash
# Under every way a Debian desktop makes Qt programs dark, the main window keeps the light
# colours its fixed ones were chosen for: the maroon date heading and clock and the black
# ticker line keep a contrast of at least 4.5:1 against their panels, measured on a
# screenshot under each route. The routes: the GTK platform theme with a dark GTK theme
# (named in GTK_THEME or in settings.ini) and with the prefer-dark setting, the desktop
# portal's dark colour scheme (as GNOME sets it) read by the portal platform theme, a KDE
# colour scheme in kdeglobals, qt6ct with a dark colour scheme, and QT_STYLE_OVERRIDE.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/atspi.sh"
E2E_LIMIT=150
# The session bus the portal's stand-in serves on.
atspi_session "$@"
e2e_setup "$@"
here=$(cd "$(dirname "$0")" && pwd)
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
for plugin in qgtk3 qxdgdesktopportal qt6ct; do
    [[ -e $plugins/platformthemes/lib$plugin.so ]] ||
        e2e_fail "the $plugin platform theme is missing (see scripts/packages.txt)"
done
[[ -d /usr/share/themes/Adwaita-dark ]] || e2e_fail "Adwaita-dark is missing (package gnome-themes-extra)"
[[ -f /usr/share/qt6ct/colors/darker.conf ]] || e2e_fail "qt6ct's colour schemes are missing"

today='2026-11-06 10:00:00'
printf '[DATES]\r\n%s=Call Anna about the garden and the hedge\r\n' "$(day_key "$today")" \
    >"$(settings_file)"
config=$XDG_CONFIG_HOME
shots=$E2E_TMP/shots
mkdir "$shots"

# The portal's stand-in answers color-scheme 1, "prefer dark", as GNOME's portal does.
/usr/bin/python3 "$here/portal_settings.py" >"$E2E_TMP/portal.log" 2>&1 &
PORTAL_PID=$!
trap 'kill -TERM "$PORTAL_PID" 2>/dev/null || true; wait "$PORTAL_PID" 2>/dev/null || true; atspi_cleanup' EXIT
wait_until 15 grep -q '^ready' "$E2E_TMP/portal.log" ||
    e2e_fail "the portal's stand-in did not start: $(cat "$E2E_TMP/portal.log")"

kde_dark() {
    cat >"$config/kdeglobals" <<'EOF_KDE'
[General]
ColorScheme=BreezeDark

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=252,252,252

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252

[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
EOF_KDE
}
gtk_settings() {
    mkdir -p "$config/gtk-3.0"
    printf '[Settings]\n%s\n' "$1" >"$config/gtk-3.0/settings.ini"
}
qt6ct_dark() {
    mkdir -p "$config/qt6ct"
    printf '[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n' \
        /usr/share/qt6ct/colors/darker.conf >"$config/qt6ct/qt6ct.conf"
}

# name | environment | what the route writes in the configuration folder
routes=(
    "gtk-theme-variable|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark|"
    "gtk-prefer-dark|QT_QPA_PLATFORMTHEME=gtk3|gtk_settings gtk-application-prefer-dark-theme=1"
    "gtk-dark-theme-name|QT_QPA_PLATFORMTHEME=gtk3|gtk_settings gtk-theme-name=Adwaita-dark"
    "portal-colour-scheme|QT_QPA_PLATFORMTHEME=xdgdesktopportal XDG_CURRENT_DESKTOP=GNOME|"
    "kde-colour-scheme|XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true|kde_dark"
    "qt6ct|QT_QPA_PLATFORMTHEME=qt6ct|qt6ct_dark"
    "style-override-windows|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_STYLE_OVERRIDE=Windows|"
    "style-override-fusion|QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark QT_STYLE_OVERRIDE=Fusion|"
)
# The panels' insides, in window coordinates, inside their one-pixel bevels.
regions=(panDate=107,59,219,13 panTime=178,10,133,13 panString=42,34,421,13)

failures=()
for route in "${routes[@]}"; do
    IFS='|' read -r name environment setup <<<"$route"
    rm -rf "${config:?}"/*
    [[ -z $setup ]] || $setup
    # shellcheck disable=SC2206
    PROGRAM_PREFIX=(env $environment)
    start_program "$today"
    wait_window '^Information$' 20 || e2e_fail "$name: no reminder appeared"
    keys "$FOUND" Return
    wait_gone "$FOUND" || e2e_fail "$name: Enter did not close the reminder"
    wait_main_window 15 || e2e_fail "$name: the main window did not appear"
    window=$FOUND
    # The ticker types the day's message a character at a time.
    sleep 2
    import -window "$window" "$shots/$name.png"
    close_by_door "$window"
    while read -r region ratio background text; do
        e2e_log "$name: $region $ratio:1 ($text on $background)"
        awk -v r="$ratio" 'BEGIN { exit !(r >= 4.5) }' ||
            failures+=("$name: $region at $ratio:1 ($text on $background)")
    done < <(python3 "$here/contrast.py" "$shots/$name.png" "${regions[@]}")
done
if ((${#failures[@]})); then
    if [[ -n ${E2E_ARTIFACTS:-} ]]; then
        mkdir -p "$E2E_ARTIFACTS" && cp "$shots"/*.png "$E2E_ARTIFACTS/" &&
            echo "screenshots: $E2E_ARTIFACTS" >&2
    fi
    e2e_fail "too little contrast:$(printf '\n  %s' "${failures[@]}")"
fi
echo "PASS"
