#!/usr/bin/env bash
# The preview under the ANSI code pages of the game's languages: 1250 (Polish, Czech), 1251
# (Russian), 1252 (English, French, German, Italian, Spanish) and 932 (Japanese). Wine takes a
# program's ANSI code page from the locale of its Unix environment (LC_ALL), whether or not that
# locale is installed, so each run names its locale; a run whose header names another code page
# fails, so that a machine where this does not hold cannot pass the test unseen.
#   CodePages.sh <unpacked preview archive> <unpacked mod archive> <work folder>
set -euo pipefail
preview=$1 mod=$2 work=$3
. "$(cd "$(dirname "$0")" && pwd)/../../scripts/wine-env"

rm -rf "$work"
failures=0

# run <case> <locale> <code page> <settings file's bytes, for printf> <fragment>...
# Each fragment must be in the output, in this order; one that starts with ! must not be in it.
run() {
    local name=$1 locale=$2 codePage=$3 bytes=$4
    shift 4
    local game="$work/$name/game"
    mkdir -p "$game/Data/SKSE/Plugins"
    touch "$game/TESV.exe"
    cp "$mod/SKSE/Plugins/tamsorrel.dll" "$game/Data/SKSE/Plugins/"
    # shellcheck disable=SC2059 # the bytes are a format of printf's escapes
    printf "$bytes" >"$game/Data/SKSE/Plugins/tamsorrel.ini"
    local out="$work/$name/out.txt" status=0
    (cd "$preview" && LC_ALL=$locale LANG=$locale \
        wine tamsorrel-preview.exe "Z:${game//\//\\}" >"$out" 2>&1) || status=$?
    local problem=""
    [ "$status" -eq 0 ] || problem="exit code $status"
    grep -qF "shown in code page $codePage, " "$out" || problem="not run in code page $codePage"
    local rest
    rest=$(cat "$out")
    for fragment in "$@"; do
        [ -n "$problem" ] && break
        if [ "${fragment:0:1}" = "!" ]; then
            grep -qF -- "${fragment:1}" "$out" && problem="holds: ${fragment:1}"
        elif [[ "$rest" == *"$fragment"* ]]; then
            rest=${rest#*"$fragment"}
        else
            problem="lacks, in this order: $fragment"
        fi
    done
    if [ -n "$problem" ]; then
        echo "FAIL: $name ($locale): $problem"
        cat "$out"
        failures=$((failures + 1))
    else
        echo "ok: $name ($locale)"
    fi
}

save_as_ansi="Save the file as ANSI"

# A right text of one code page whose bytes happen to form UTF-8 may be UTF-8, no more: its
# UTF-8 reading needs characters that the code page does not hold.
run czech-ansi cs_CZ.UTF-8 1250 '[Main]\r\nFallbackMessage=\xda\x9eas\r\n' \
    'line 2: FallbackMessage may be UTF-8: the game shows "Úžas"; as UTF-8 its bytes would read "<U+069E>as", which code page 1250' \
    'site A  notice       Úžas' "!$save_as_ansi" "!was meant"
run ukrainian-ansi uk_UA.UTF-8 1251 '[Main]\r\nFallbackMessage=\xd6\xb3\r\n' \
    'line 2: FallbackMessage may be UTF-8: the game shows "Ці"; as UTF-8 its bytes would read "<U+05B3>"' \
    "!$save_as_ansi" "!was meant"
# Bytes that read as UTF-8 in characters the code page holds are taken for UTF-8: "Ã©" written
# on purpose cannot be told from Notepad's UTF-8 for "é".
run latin-ansi de_DE.UTF-8 1252 '[Main]\r\nFallbackMessage=\xc3\xa9\r\n' \
    'line 2: FallbackMessage holds UTF-8, which the game shows byte by byte in its code page: "Ã©" where "é" was meant'

# Notepad's UTF-8 in the code page of the text's language is UTF-8 for sure.
run german-utf8 de_DE.UTF-8 1252 '[Main]\r\nMessage=Schl\xc3\xbcssel\r\n' \
    'Message holds UTF-8, which the game shows byte by byte in its code page: "SchlÃ¼ssel" where "Schlüssel" was meant. '"$save_as_ansi"
run russian-utf8 ru_RU.UTF-8 1251 '[Main]\r\nMessage=\xd0\x9a\xd0\xbb\xd1\x8e\xd1\x87\r\n' \
    'Message holds UTF-8, which the game shows byte by byte in its code page: "РљР»СЋС‡" where "Ключ" was meant. '"$save_as_ansi"
run polish-utf8 pl_PL.UTF-8 1250 '[Main]\r\nMessage=Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87\r\n' \
    'Message holds UTF-8, which the game shows byte by byte in its code page: "ZaĹĽĂłĹ‚Ä‡" where "Zażółć" was meant. '"$save_as_ansi"

# A text beyond ASCII reads as written only in the code pages of some of the game's languages:
# one note names them and shows the text as the other languages' players see it, whichever code
# page the preview runs in. Texts saved in 1250, 1251 and 1252, each run in its own code page and
# in another one; an ASCII text gets no note.
cp1250="1250 (Polish, Czech)" cp1251="1251 (Russian)" cp932="932 (Japanese)"
cp1252="1252 (English, French, German, Italian, Spanish)"

# note <case> <locale> <code page> <Message's bytes> <code pages as shown> <the others' players
# see> <what the player sees here>
note() {
    run "$1" "$2" "$3" "[Main]\\r\\nMessage=$4\\r\\n" \
        "line 2: Message reads as shown only in $5: the game's players in $6, in $cp932 \"" \
        "site A  notice       $7" '!line 3'
}
czech='Kl\xed\xe8 \xfakolu' russian='\xca\xeb\xfe\xf7' german='Schl\xfcssel'
note czech-in-1250 cs_CZ.UTF-8 1250 "$czech" "code page $cp1250" "code page $cp1251 see \"Klни ъkolu\", in $cp1252 \"Klíè úkolu\"" 'Klíč úkolu'
note czech-in-1252 de_DE.UTF-8 1252 "$czech" "code page $cp1252" "code page $cp1250 see \"Klíč úkolu\", in $cp1251 \"Klни ъkolu\"" 'Klíè úkolu'
note russian-in-1251 ru_RU.UTF-8 1251 "$russian" "code page $cp1251" "code page $cp1250 see \"Ęëţ÷\", in $cp1252 \"Êëþ÷\"" 'Ключ'
note russian-in-1250 pl_PL.UTF-8 1250 "$russian" "code page $cp1250" "code page $cp1251 see \"Ключ\", in $cp1252 \"Êëþ÷\"" 'Ęëţ÷'
note german-in-1252 de_DE.UTF-8 1252 "$german" "code pages $cp1250 and $cp1252" "code page $cp1251 see \"Schlьssel\"" 'Schlüssel'
note german-in-1251 ru_RU.UTF-8 1251 "$german" "code page $cp1251" "code pages $cp1250 and $cp1252 see \"Schlüssel\"" 'Schlьssel'
run ascii-in-1251 ru_RU.UTF-8 1251 '[Main]\r\nMessage=Key of {quest name}\r\n' \
    'No warnings about the settings file.' '!reads as shown'

if [ "$failures" -ne 0 ]; then
    echo "$failures of the code-page runs failed"
    exit 1
fi
echo "the preview reads and warns in each code page as the game's players see it"
