#!/usr/bin/env bash
# Times the real program's interface-thread turns as a user opens one page 1.2 s after a start
# on the cached account (1,000 characters, 300 NPCs, 100 campaigns on a local server):
#   bench/real_page_turns.sh OUTDIR ROUNDS PAGE PROGRAM [PROGRAM ...]
# PAGE is one-shot or characters (a click in the sidebar), export (Ctrl+, then, 1.2 s later, a
# click on Export in the settings, or at EXPORT_XY: "X Y", or "X Y,X Y,..." for clicks 1.2 s
# apart of which the last is timed) or hub (Ctrl+1 on a pinned campaign with MEMBERS seats,
# 100 unless set, each holding a character; the server is down while it runs, as a pull would
# clear seats the server does not keep); hub-empty is that campaign without sessions, hub-notes
# with 200 long shared notes and long personal notes. PAGE pages opens the navigation's pages
# one after another as a user does, 1.5 s apart (the names in VISITS, all unless set: npcs,
# npc (the register's first row), calendar (then calendar-chip: a campaign's scope chip, and
# calendar-month: the next month's arrow, both on the calendar), contacts, shared, catalog (then catalog-table: a card's catalog, the hub scrolled to its end;
# catalog-row: its first row's dialog; catalog-entry: that dialog's Open page), characters,
# sheet (the list's first row), games, party (its party games), settings, help; and clue, answer and
# scored after party: a quiz board's first cell, its answer shown, the first player scored, which
# brings the board back; theme, the top bar's theme switch; dashboard, campaigns and
# notifications in the sidebar; campaign, the list's first Open; session, that hub's first
# session's Notes; scroll, ten wheel steps down the page; hub-maps (hub-maps-close) and
# hub-travel, the Maps and Where are we sections after a scroll of the hub (hub-maps-close
# before hub-travel: an open Maps moves the sections below it); combat, the
# session's Combat button, then combat-start (Start encounter), combat-party (Add party
# roster), combat-add (a foe named in Add combatant, its Add button, the page wheeled to its
# end first), combat-next (Next turn, the page wheeled back to its top first), combat-end
# (End encounter, at the page's top: the fight is kept with the account, so a later round's
# combat-start finds one running unless this ends it); search
# (Ctrl+K), search-type (a query, SEARCH_TEXT, typed into the palette), search-close (Escape)),
# and, after sheet, in this order, what a player does on it:
#   sheet-hp: the play panel's HP -1
#   sheet-amount: an amount (AMOUNT_TEXT) typed into the panel's # field, each keystroke timed
#   sheet-damage: the panel's Dmg
#   sheet-jump: the header's Jump to, then its Skills & saves
#   sheet-tick: the first skill's proficiency box (Acrobatics)
#   sheet-level: Menu, Level up, then the dialog's Level up
#   sheet-edit: Menu, Edit sheet
#   sheet-type: Jump to's Ability scores, then STR typed (SCORE_TEXT), each keystroke timed
#   sheet-add: Jump to's Features & equipment, Add item, an item named, then the dialog's Add item
#   sheet-save: Ctrl+S, back to the sheet's view
# each with a .mark.NAME,
# and prints each page's longest turn in the second after its click. Each program signs in
# once; each round starts
# every program in turn, writing OUTDIR/p<N>_<PAGE>_<round>.txt (the turn logger's log, with
# the time of the opening press in .mark) and prints, per run and per program, the longest
# turn in the second after the press (CPU ms), the turn that showed the page and how many
# turns passed 6.5 ms. Give two programs (one copied from a build before a change) to compare
# them interleaved. Needs what real_start_turns.sh needs (root, Xvfb, xdotool); SHOT=1 saves a
# picture of each window after the page opened, PERF=1 a perf profile of the 3 s around the
# second after it (.perf beside the log, stamped with the clock of the .mark; PERF_SECONDS long
# instead, for pages visited after others).
set -u
if [ -z "${REAL_START_INNER:-}" ]; then
  REAL_START_INNER=1 exec unshare -n "$0" "$@"
fi
. "$(dirname "$0")/real_program_env.sh"
OUT=$1; ROUNDS=$2; PAGE=$3; shift 3
PROGS=("$@")
case $PAGE in one-shot|characters|export|hub|hub-empty|hub-notes|pages) ;; *) echo "unknown page $PAGE"; exit 2 ;; esac
VISITS=${VISITS:-npcs npc calendar contacts shared catalog characters sheet games party settings help}
mkdir -p "$OUT"
real_env_begin

now_ms() { python3 -c 'import time; print(f"{time.monotonic() * 1000:.2f}")'; }

# Where the window's controls are at 1440 x 900 (the program's first size on this screen).
click_at() { # x y
  xdotool mousemove --window $1 $2 $3; sleep 0.2
  now_ms > $4; xdotool click 1
}

open_page() { # window markfile
  local win=$1 mark=$2
  case $PAGE in
    one-shot) click_at $win ${ONE_SHOT_XY:-120 195} $mark ;;
    characters) click_at $win ${CHARACTERS_XY:-120 126} $mark ;;
    export)
      xdotool key ctrl+comma; sleep 1.2
      [ -n "${SHOT:-}" ] && shot $mark.settings.png
      # Clicks before the last one, 1.2 s apart, are made and not timed.
      local xy=${EXPORT_XY:-340 497}
      while [[ $xy == *,* ]]; do
        click_at $win ${xy%%,*} /dev/null; sleep 1.2
        xy=${xy#*,}
      done
      click_at $win $xy $mark ;;
    hub*) now_ms > $mark; xdotool key ctrl+1 ;;
    pages)
      for v in $VISITS; do
        visit $win $v $mark.$v
        sleep 1.5
        [ -n "${SHOT:-}" ] && shot $mark.$v.png
      done ;;
  esac
}

# One page of the navigation, reached as a user would from where the last one left off.
visit() { # window name markfile
  local win=$1
  case $2 in
    npcs) click_at $win 120 296 $3 ;;
    npc) click_at $win ${NPC_ROW_XY:-977 610} $3 ;;
    calendar) click_at $win 120 331 $3 ;;
    calendar-chip) click_at $win ${CHIP_XY:-502 154} $3 ;;
    calendar-month) click_at $win ${MONTH_XY:-816 846} $3 ;;
    contacts) click_at $win 120 228 $3 ;;
    shared) click_at $win 120 262 $3 ;;
    catalog) click_at $win 120 500 $3 ;;
    catalog-table) xdotool mousemove --window $win 700 500 click --repeat 80 --delay 5 5; sleep 1; click_at $win ${CATALOG_TABLE_XY:-345 142} $3 ;;
    catalog-row) click_at $win ${CATALOG_ROW_XY:-307 313} $3 ;;
    catalog-entry) click_at $win ${ENTRY_PAGE_XY:-982 550} $3 ;;
    characters) click_at $win 120 126 $3 ;;
    sheet) click_at $win ${SHEET_ROW_XY:-977 491} $3 ;;
    games) click_at $win 120 432 /dev/null; sleep 0.5; click_at $win 140 534 $3 ;;
    party) click_at $win ${PARTY_XY:-420 236} $3 ;;
    theme) click_at $win ${THEME_XY:-1144 31} $3 ;;
    clue) click_at $win ${CLUE_XY:-364 476} $3 ;;
    answer) click_at $win ${ANSWER_XY:-362 523} $3 ;;
    scored) click_at $win ${SCORED_XY:-1096 547} $3 ;;
    settings) now_ms > $3; xdotool key ctrl+comma ;;
    help) click_at $win 120 92 /dev/null; sleep 1.2; click_at $win ${HELP_XY:-767 97} $3 ;;
    dashboard) click_at $win 120 92 $3 ;;
    campaigns) click_at $win 120 160 $3 ;;
    campaign) click_at $win ${CAMPAIGN_OPEN_XY:-1109 450} $3 ;;
    notifications) click_at $win 120 365 $3 ;;
    search) now_ms > $3; xdotool key ctrl+k ;;
    search-type) now_ms > $3; xdotool type --delay 60 "${SEARCH_TEXT:-hero}" ;;
    search-close) now_ms > $3; xdotool key Escape ;;
    session) click_at $win ${SESSION_NOTES_XY:-1107 295} $3 ;;
    hub-maps|hub-maps-close) click_at $win ${MAPS_XY:-336 583} $3 ;;
    hub-travel) click_at $win ${TRAVEL_XY:-363 791} $3 ;;
    combat) click_at $win ${COMBAT_XY:-1101 95} $3 ;;
    combat-start) click_at $win ${START_XY:-368 338} $3 ;;
    combat-end) to_top $win; click_at $win ${END_XY:-1090 95} $3 ;;
    combat-party) click_at $win ${PARTY_ROSTER_XY:-1055 203} $3 ;;
    combat-add)
      # With the pins rail open the sidebar stands below the roster: the page is wheeled to
      # its end, where Add combatant is, first. Its Add is clicked, as Space on a button of
      # a live fight steps the turn.
      # Each run's combat-end saves one more fight in the account the programs share, listed
      # below the card: at the page's end the card stands a row higher for each run before.
      xdotool mousemove --window $win 700 500 click --repeat 200 --delay 5 5; sleep 1
      [ -n "${SHOT:-}" ] && shot $3.end.png
      local up=0
      [[ " $VISITS " == *" combat-end "* ]] && up=$(( ((r - 1) * ${#PROGS[@]} + p) * ${SAVED_ROW:-41} ))
      click_at $win ${FOE_NAME_X:-711} $(( ${FOE_NAME_Y:-462} - up )) /dev/null; sleep 0.3
      xdotool type --delay 40 Goblin; sleep 0.5
      click_at $win ${FOE_ADD_X:-330} $(( ${FOE_ADD_Y:-627} - up )) $3 ;;
    combat-next)
      # Back to the page's top, where the header's Next turn is.
      xdotool mousemove --window $win 700 500 click --repeat 200 --delay 5 4; sleep 1
      click_at $win ${NEXT_TURN_XY:-964 95} $3 ;;
    sheet-hp) click_at $win ${HP_MINUS_XY:-323 365} $3 ;;
    sheet-amount) click_at $win ${AMOUNT_XY:-431 369} /dev/null; sleep 0.5; now_ms > $3; xdotool type --delay 150 "${AMOUNT_TEXT:-12}" ;;
    sheet-damage) click_at $win ${DAMAGE_XY:-499 365} $3 ;;
    sheet-jump) step $win ${JUMP_XY:-591 138} $3; click_at $win ${JUMP_SKILLS_XY:-560 342} $3 ;;
    sheet-tick) click_at $win ${SKILL_XY:-746 210} $3 ;;
    sheet-level) to_top $win; step $win ${MENU_XY:-1097 97} $3; step $win ${LEVEL_XY:-1112 321} $3.level; click_at $win ${LEVEL_SUBMIT_XY:-860 526} $3 ;;
    sheet-edit) to_top $win; step $win ${MENU_XY:-1097 97} $3; click_at $win ${EDIT_XY:-1119 358} $3 ;;
    sheet-type) step $win ${EDIT_JUMP_XY:-362 181} $3; step $win ${JUMP_ABILITIES_XY:-380 255} $3.abilities; click_at $win ${STR_XY:-352 264} /dev/null; sleep 0.5; xdotool key ctrl+a; sleep 0.5; now_ms > $3; xdotool type --delay 150 "${SCORE_TEXT:-15}" ;;
    sheet-add) to_top $win; step $win ${EDIT_JUMP_XY:-362 181} $3; step $win ${JUMP_FEATURES_XY:-380 448} $3.features; step $win ${ADD_XY:-1082 161} $3.add
      xdotool type --delay 40 Rope; sleep 0.3; click_at $win ${ADD_CONFIRM_XY:-883 513} $3 ;;
    sheet-save) now_ms > $3; xdotool key ctrl+s ;;
    scroll) xdotool mousemove --window $win 700 600; now_ms > $3; for _ in $(seq ${WHEEL:-10}); do xdotool click 5; sleep 0.05; done ;;
  esac
}

# A click that leads to the timed one, not timed itself; SHOT=1 saves what it opened.
step() { # window x y markfile
  click_at $1 $2 $3 /dev/null; sleep 0.8
  [ -n "${SHOT:-}" ] && shot $4.step.png
}

# Wheel steps up to the page's top, where the sheet's header and its Menu are.
to_top() { xdotool mousemove --window $1 700 500 click --repeat 40 --delay 5 4; sleep 0.8; }

store_of() { find $1/.local/share/rurevuru -maxdepth 2 -name '*.sqlite' -o -maxdepth 2 -name '*.db' | head -1; }

# A campaign with many seats, each holding one of the account's characters, pinned first.
seed_hub() {
  local db=$(store_of $1) n=${MEMBERS:-100}
  python3 - "$db" "$n" "$PAGE" <<'EOF'
import json, sqlite3, sys
db = sqlite3.connect(sys.argv[1]); n = int(sys.argv[2]); page = sys.argv[3]
campaign = db.execute("SELECT uuid FROM campaigns ORDER BY name LIMIT 1").fetchone()[0]
heroes = [r[0] for r in db.execute("SELECT uuid FROM characters WHERE is_npc = 0 ORDER BY name LIMIT ?", (n,))]
db.execute("DELETE FROM campaign_members WHERE campaign_uuid = ?", (campaign,))
db.executemany("INSERT INTO campaign_members (campaign_uuid, character_uuid, display_name, role) VALUES (?, ?, ?, 'player')",
               [(campaign, h, f"Player {i}") for i, h in enumerate(heroes)])
db.execute("UPDATE entity_pins SET sort_order = sort_order + 1")
db.execute("INSERT INTO entity_pins (entity_type, entity_id, sort_order) VALUES ('campaign', ?, 0)", (campaign,))
if page == "hub-empty":
    db.execute("DELETE FROM calendar_sessions WHERE campaign_uuid = ?", (campaign,))
if page == "hub-notes":
    text = ("The ferryman owes the party a favour; the duke's seal was forged in the lower city. " * 6).strip()
    hub = json.loads(db.execute("SELECT data_json FROM campaigns WHERE uuid = ?", (campaign,)).fetchone()[0] or "{}")
    hub["campaign_notes"] = [{"body": f"{i}. {text}", "author": f"Player {i % 7}",
                              "at": "2026-03-01T19:30:00.000Z"} for i in range(200)]
    hub["personal_notes"] = "\n".join(f"{i}. {text}" for i in range(100))
    db.execute("UPDATE campaigns SET data_json = ? WHERE uuid = ?", (json.dumps(hub), campaign))
db.commit()
EOF
}

run_one() { # prog home log
  local prog=$1 home=$2 log=$3
  case $PAGE in hub*) kill $spid; wait $spid 2>/dev/null ;; esac
  exec_in_home $home env TURNLOG_OUT=$log LD_PRELOAD=$TURNLOG_LIB $prog >$log.stdout 2>&1 &
  local pid=$!
  wait_for $log "show .*DashboardScreen" 60 || echo "no dashboard ($log)"
  # A click on the empty pins rail makes the window active, so that its shortcuts reach it.
  local win=$(program_window)
  xdotool mousemove --window $win 1300 500 click 1
  sleep 1.2
  if [ -n "${PERF:-}" ]; then
    local target=$pid
    [ "$(readlink /proc/$pid/exe)" = "$(readlink -f $prog)" ] || target=$(pgrep -P $pid | head -1)
    # PERF_DELAY seconds later: a visit late in VISITS recorded alone.
    (sleep ${PERF_DELAY:-0}; exec perf record -q -k CLOCK_MONOTONIC -e cpu-clock -F 10000 --call-graph ${PERF_CALLS:-fp} -p $target -o $log.perf -- sleep ${PERF_SECONDS:-3}) >/dev/null 2>&1 &
    sleep 0.3
  fi
  open_page $win $log.mark
  sleep ${HOLD:-3}
  [ -n "${SHOT:-}" ] && shot $log.png
  kill -TERM $pid; wait $pid 2>/dev/null
  case $PAGE in hub*) start_server ;; esac
}

for p in $(seq 0 $((${#PROGS[@]} - 1))); do
  home=$work/home_$p
  new_home $home
  exec_in_home $home env TURNLOG_OUT=$OUT/p${p}_signin.txt LD_PRELOAD=$TURNLOG_LIB ${PROGS[$p]} >/dev/null 2>&1 &
  pid=$!
  sign_in $OUT/p${p}_signin.txt
  sleep 6
  kill -TERM $pid; wait $pid 2>/dev/null
  case $PAGE in hub*) seed_hub $home ;; esac
done
for r in $(seq $ROUNDS); do
  for p in $(seq 0 $((${#PROGS[@]} - 1))); do
    run_one ${PROGS[$p]} $work/home_$p $OUT/p${p}_${PAGE}_$r.txt
    echo "round $r prog $p: $(uptime)" >> $OUT/load.txt
  done
done
real_env_end

python3 - "$OUT" "$PAGE" "${#PROGS[@]}" "$VISITS" <<'EOF'
import glob, os, statistics, sys
out, page, progs, visits = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4].split()
def read(path, markpath):
    t0, turns, shows = None, [], []
    for line in open(path):
        f = line.split()
        if f[:3] == ["E", "0", "t0"]: t0 = float(f[3])
        elif f[0] == "T": turns.append((float(f[1]), float(f[2]), float(f[3])))
        elif f[0] == "E" and len(f) >= 4 and f[2] == "show": shows.append((float(f[1]), f[3]))
    mark = float(open(markpath).read()) - t0
    inside = [t for t in turns if mark <= t[0] + t[1] and t[0] < mark + 1000]
    worst = max(inside, key=lambda t: t[2], default=(0, 0, 0))
    shown = [t for t in inside for s in shows if s[0] >= mark and t[0] <= s[0] <= t[0] + t[1]]
    return worst, mark, (shown[0] if shown else None), sum(t[2] > 6.5 for t in inside), len(inside)
def report(p, name, suffix):
    longest = []
    for path in sorted(glob.glob(f"{out}/p{p}_{page}_*.txt"), key=lambda s: int(s.rsplit("_", 1)[1][:-4])):
        if not os.path.exists(path + suffix):
            continue
        worst, mark, shown, over, n = read(path, path + suffix)
        longest.append(worst[2])
        sh = f"{shown[2]:.1f}" if shown else "-"
        print(f"{path}{suffix}: longest {worst[2]:.1f} ms CPU ({worst[1]:.1f} wall) at +{worst[0] - mark:.0f} ms; "
              f"show turn {sh}; {over} of {n} turns over 6.5 ms")
    if longest:
        print(f"p{p} {name}: longest turn min / median / max {min(longest):.1f} / "
              f"{statistics.median(longest):.1f} / {max(longest):.1f} ms CPU ({len(longest)} runs)")
for p in range(progs):
    for name, suffix in ([(v, ".mark." + v) for v in visits] if page == "pages" else [(page, ".mark")]):
        report(p, name, suffix)
EOF
