#!/bin/sh
# quillmoor-report -o OUT in a folder where others may have planted things: one case per
# call, run by a row of tests/report/CMakeLists.txt in the source folder.
#   sh output_file_test.sh CASE REPORT DIR
# DIR is an empty temporary folder of the case's own (removed by the caller). The case
# exits 0 when everything held, else 1 after saying what did not.
set -u
case_name=$1
report=$2
dir=$3
game=examples/complete-game.txt
other=examples/rules-tour.txt

fail() {
    echo "$case_name: $*" >&2
    exit 1
}

# A whole page: starts with the doctype, ends with the closing tag, holds no NUL byte.
whole_page() {
    head -c 15 "$1" | grep -q '^<!DOCTYPE html>' || return 1
    [ "$(tail -c 8 "$1")" = "</html>" ] || return 1
    [ "$(tr -d '\000' <"$1" | wc -c)" -eq "$(wc -c <"$1")" ]
}

# Nothing in DIR but the names given.
only() {
    expected=$(printf '%s\n' "$@" | sort)
    present=$(ls -A "$dir" | sort)
    [ "$present" = "$expected" ] || fail "the folder holds: $(ls -A "$dir" | tr '\n' ' ') (expected $*)"
}

# Waits up to a minute for a file whose name matches the glob in DIR.
wait_for() {
    tries=0
    while ! ls -A "$dir" | grep -q "$1"; do
        tries=$((tries + 1))
        [ "$tries" -lt 1200 ] || fail "no file $1 appeared"
        sleep 0.05
    done
}

case $case_name in
link_at_old_name)
    # A link at the name the page was once written to, and one at OUT's dotted names.
    printf 'keep\n' >"$dir/victim"
    ln -s "$dir/victim" "$dir/r.html.part"
    ln -s "$dir/victim" "$dir/.r.html"
    ln -s "$dir/missing" "$dir/.r.html.part"
    "$report" "$game" -o "$dir/r.html" || fail "exit status $?"
    [ "$(cat "$dir/victim")" = keep ] || fail "the link's target was written"
    whole_page "$dir/r.html" || fail "no whole page"
    [ -L "$dir/r.html.part" ] && [ -L "$dir/.r.html" ] || fail "a planted link was replaced"
    only victim r.html r.html.part .r.html .r.html.part
    ;;
link_at_out)
    # OUT itself a link: the link is replaced by the page, its target stays as it was.
    printf 'keep\n' >"$dir/victim"
    ln -s "$dir/victim" "$dir/r.html"
    "$report" "$game" -o "$dir/r.html" || fail "exit status $?"
    [ "$(cat "$dir/victim")" = keep ] || fail "the link's target was written"
    [ ! -L "$dir/r.html" ] && whole_page "$dir/r.html" || fail "the link is not replaced by a whole page"
    ;;
failed_run_through_link)
    # A run that fails (an unreadable replay) touches no planted target either.
    printf 'keep\n' >"$dir/victim"
    ln -s "$dir/victim" "$dir/r.html.part"
    "$report" "$dir/no-such-replay.txt" -o "$dir/r.html" 2>/dev/null && fail "exit status 0"
    [ "$(cat "$dir/victim")" = keep ] || fail "the link's target was written"
    only victim r.html.part
    ;;
fifo_at_old_name)
    # A FIFO nobody reads at the old name: the tool does not open it, so it does not hang.
    mkfifo "$dir/r.html.part"
    timeout 120 "$report" "$game" -o "$dir/r.html" || fail "exit status $?"
    [ -p "$dir/r.html.part" ] && whole_page "$dir/r.html" || fail "no whole page beside the FIFO"
    ;;
fifo_out)
    # OUT a FIFO: the page goes through it to its reader, and the FIFO stays.
    mkfifo "$dir/out"
    cat "$dir/out" >"$dir/got" &
    reader=$!
    timeout 120 "$report" "$game" -o "$dir/out" || fail "exit status $?"
    wait "$reader"
    [ -p "$dir/out" ] || fail "the FIFO was replaced"
    whole_page "$dir/got" || fail "the reader got no whole page"
    only out got
    ;;
device_out)
    # A device is written into, never replaced (here a non-root rename in /dev would fail).
    "$report" "$game" -o /dev/null || fail "exit status $?"
    [ -c /dev/null ] || fail "/dev/null is no device now"
    "$report" "$game" -o /dev/stdout >"$dir/got" || fail "exit status $? for /dev/stdout"
    whole_page "$dir/got" || fail "standard output got no whole page"
    only got
    ;;
full_device_out)
    # A device that takes nothing: the failure is told, status 1.
    "$report" "$game" -o /dev/full 2>"$dir/err" && fail "exit status 0"
    grep -q 'No space left on device$' "$dir/err" || fail "told: $(cat "$dir/err")"
    [ -c /dev/full ] || fail "/dev/full is no device now"
    ;;
same_file)
    # OUT naming FILE, by the same name, another path, a hard link or a symbolic link:
    # refused as a wrong call before anything is read, FILE unchanged.
    cp "$game" "$dir/g.txt"
    ln "$dir/g.txt" "$dir/hard.txt"
    ln -s g.txt "$dir/soft.txt"
    mkdir "$dir/sub"
    for out in "$dir/g.txt" "$dir/sub/../g.txt" "$dir/hard.txt" "$dir/soft.txt"; do
        "$report" "$dir/g.txt" -o "$out" >"$dir/sub/out" 2>"$dir/sub/err"
        status=$?
        [ "$status" -eq 2 ] || fail "exit status $status for $out"
        grep -q 'is the replay FILE itself' "$dir/sub/err" || fail "told: $(cat "$dir/sub/err")"
        [ ! -s "$dir/sub/out" ] || fail "standard output got something"
        cmp -s "$game" "$dir/g.txt" || fail "FILE changed through $out"
    done
    # Standard input that is the file OUT names.
    "$report" - -o "$dir/hard.txt" <"$dir/g.txt" 2>/dev/null
    status=$?
    [ "$status" -eq 2 ] || fail "exit status $status for standard input"
    cmp -s "$game" "$dir/g.txt" || fail "FILE changed through standard input"
    rm -r "$dir/sub"
    only g.txt hard.txt soft.txt
    ;;
concurrent)
    # Two reports of two games to one OUT at once, 30 times: each time one whole page of
    # either game stays, and no temporary file.
    "$report" "$game" >"$dir/a" && "$report" "$other" >"$dir/b" || fail "no reference pages"
    pair=0
    while [ "$pair" -lt 30 ]; do
        "$report" "$game" -o "$dir/r.html" &
        first=$!
        "$report" "$other" -o "$dir/r.html" &
        second=$!
        wait "$first" || fail "exit status $? of the first run of pair $pair"
        wait "$second" || fail "exit status $? of the second run of pair $pair"
        cmp -s "$dir/r.html" "$dir/a" || cmp -s "$dir/r.html" "$dir/b" || fail "pair $pair left neither page"
        pair=$((pair + 1))
    done
    only a b r.html
    ;;
mode_kept)
    # A replaced OUT keeps its permission bits; a new one gets those of the umask.
    printf 'old\n' >"$dir/private.html"
    chmod 600 "$dir/private.html"
    "$report" "$game" -o "$dir/private.html" || fail "exit status $?"
    [ "$(stat -c %a "$dir/private.html")" = 600 ] || fail "mode $(stat -c %a "$dir/private.html")"
    whole_page "$dir/private.html" || fail "no whole page"
    (umask 027 && "$report" "$game" -o "$dir/new.html") || fail "exit status $? for a new file"
    [ "$(stat -c %a "$dir/new.html")" = 640 ] || fail "mode $(stat -c %a "$dir/new.html") of a new file"
    ;;
signals)
    # Standard input a FIFO held open that nobody writes: the report waits for the replay
    # with its temporary file made; each signal ends it by that signal and leaves nothing
    # behind.
    mkfifo "$dir/in"
    exec 3<>"$dir/in"
    for signal in INT TERM HUP; do
        # A background job of a shell ignores SIGINT: the report gets it back here.
        env --default-signal=INT "$report" - -o "$dir/r.html" <&3 &
        pid=$!
        wait_for '^\.r\.html-'
        kill -s "$signal" "$pid"
        wait "$pid" 2>/dev/null
        status=$?
        [ "$status" -gt 128 ] || fail "exit status $status after SIG$signal"
        [ "$(kill -l "$status")" = "$signal" ] || fail "ended by $(kill -l "$status"), not $signal"
        only in
    done
    exec 3>&-
    ;;
name_escaped)
    # The name OUT is told as FILE is: one line, its control bytes as escapes.
    out=$(printf '%s/no-such-folder/a\033[31mb\nc.html' "$dir")
    "$report" "$game" -o "$out" 2>"$dir/err" && fail "exit status 0"
    [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "told on more lines: $(cat "$dir/err")"
    grep -qF 'no-such-folder/a\x1b[31mb\nc.html: No such file or directory' "$dir/err" || fail "told: $(cat "$dir/err")"
    ;;
*)
    fail "no such case"
    ;;
esac
exit 0
