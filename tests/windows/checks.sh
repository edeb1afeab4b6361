# What the Wine test scripts share; sourced by them, never run on its own.

failures=0
# expect WHAT ACTUAL EXPECTED: reports the check and counts it when it fails.
expect() {
  if [ "$2" = "$3" ]; then echo "ok   $1"; else
    echo "FAIL $1: got '$2', expected '$3'"; failures=$((failures + 1)); fi
}

# A path of this machine as Wine's Z: drive names it.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# make_app_folder FOLDER PROGRAM [LOADER]: the program as zorvel-vimlo.exe in a folder of its
# own, with the stand-in loader beside it when one is given.
make_app_folder() {
  mkdir "$1"
  cp "$2" "$1/zorvel-vimlo.exe"
  if [ -n "${3:-}" ]; then cp "$3" "$1/WebView2Loader.dll"; fi
}
