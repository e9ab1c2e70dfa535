#!/usr/bin/env bash
# Runs one named scenario: run_scenario.sh NAME EMBERLEAP SOURCE_DIR WORK_DIR
set -uo pipefail
name=$1 game=$2 src=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
fx=$src/tests/fixtures
fail() { echo "scenario $name: $*"; exit 1; }
# A world run starts as a returning player's would: the tutorial, which holds a new game still until
# it is closed, has been seen. A data folder that has progress keeps it; world_tutor and the menu's
# New Game (which clears the store) see the tutorial open.
past_tutorial() { # data folder
  if [ ! -e "$1/progress.json" ]; then
    mkdir -p "$1" && printf '{"version": 1, "ints": {"TutorComplete": 1}, "floats": {}}\n' > "$1/progress.json"
  fi
}
world_run() {
  local prev=""
  for a in "$@"; do
    [ "$prev" = --data-dir ] && past_tutorial "$a"
    prev=$a
  done
  "$game" "$@"
}

case $name in
determinism)
  # One script twice: identical traces, one line per frame.
  for run in 1 2; do
    "$game" --headless --scene "$fx/demo_ticker.json" --frames 300 --dt 0.02 --seed 7 --data-dir "$work/d$run" \
      --input "$fx/demo_ticker.script" --watch /Box.position,/Clock:DemoTicker.ticks,pref.int.DemoTicks,time.scale \
      --trace "$work/t$run.jsonl" || fail "run $run exited $?"
  done
  [ "$(wc -l < "$work/t1.jsonl")" -eq 300 ] || fail "expected 300 trace lines"
  cmp -s "$work/t1.jsonl" "$work/t2.jsonl" || fail "traces differ"
  grep -q '"pref.int.DemoTicks":13' "$work/t1.jsonl" || fail "the ticker did not reach 13 ticks"
  # And identical to the trace of every earlier build: a change here is a change to the simulation
  # (physics, time, routines, the random stream or the trace format); if it is meant, put the new hash.
  golden=02da066799b05736dfc321c56c18831a8d1e89aac5b98be16474a188077239c7
  got=$(sha256sum < "$work/t1.jsonl" | cut -d' ' -f1)
  [ "$got" = "$golden" ] || fail "the trace's SHA-256 is $got, not the golden $golden"
  ;;
command_line_errors)
  check() { # expected status, then arguments
    want=$1; shift
    out=$("$game" "$@" 2>&1); got=$?
    [ "$got" -eq "$want" ] || fail "'$*' exited $got, expected $want: $out"
    [ "$(printf '%s\n' "$out" | grep -c .)" -le 1 ] || fail "'$*' printed more than one line: $out"
  }
  check 2 --frames many
  check 2 --bogus
  check 2 --window 12
  check 2 --lang russian
  check 2 --screenshot x.png
  check 2 --headless --input /nonexistent.script
  check 3 --headless --frames 1 --data-dir "$work/d" --scene /nonexistent.json
  printf '{"version":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]}' > "$work/bad.json"
  check 3 --headless --frames 1 --data-dir "$work/d" --scene "$work/bad.json"
  "$game" --help > "$work/help.txt" || fail "--help exited $?"
  grep -q -- '--watch' "$work/help.txt" || fail "--help does not document --watch"
  "$game" --version | grep -qx 'emberleap [0-9][0-9.]*' || fail "--version: $("$game" --version 2>&1)"
  # Refused before anything runs: an empty --data-dir would be the player's real folder.
  check 2 --headless --frames 1 --data-dir ""
  check 2 --headless --frames 1 --lang ../../x
  # A build index beyond any integer, and an empty value where a file, scene or list is expected.
  check 2 --headless --frames 1 --data-dir "$work/d" --scene 99999999999999999999999
  for option in --scene --input --watch --trace --screenshot --audio-out --record --replay; do
    check 2 --headless --frames 1 --data-dir "$work/d" "$option" ""
  done
  ln -s loop2 "$work/loop1" && ln -s loop1 "$work/loop2"
  check 2 --headless --frames 1 --data-dir "$work/loop1/data"
  # Only regular files are scripts.
  mkfifo "$work/fifo.script"
  check 2 --headless --frames 1 --data-dir "$work/d" --input "$work"
  check 2 --headless --frames 1 --data-dir "$work/d" --input /dev/zero
  check 2 --headless --frames 1 --data-dir "$work/d" --input "$work/fifo.script"
  for line in '1 hold Jump now' '99999999999999999999 quit' '1 pref.int Fail 99999999999' \
    '1 set /Player.position nan nan' '1 pref.float posY inf' '1 quit please' '1 set "/Main Camera.position 1 2'; do
    printf '%s\n' "$line" > "$work/bad.script"
    check 2 --headless --frames 1 --data-dir "$work/d" --input "$work/bad.script"
  done
  # Numbers beyond their type in a scene are the scene's one line.
  for body in '"version":4294967297,"objects":[]' '"version":1,"objects":[{"name":"A","position":[1e999,0]}]' \
    '"version":1,"objects":[{"name":"A","position":[1e39,0]}]'; do
    printf '{%s}' "$body" > "$work/numbers.json"
    check 3 --headless --frames 1 --data-dir "$work/d" --scene "$work/numbers.json"
  done
  ;;
progress_never_blocks)
  # A progress file that is a FIFO or a link to /dev/zero is left alone: the game neither hangs nor
  # reads for ever, plays on in memory and says at quit, with its own exit status, that it could not save.
  for kind in fifo zero; do
    mkdir -p "$work/$kind"
    if [ $kind = fifo ]; then mkfifo "$work/$kind/progress.json"; else ln -s /dev/zero "$work/$kind/progress.json"; fi
    out=$(timeout 60 "$game" --headless --scene "$fx/demo_ticker.json" --frames 100 --dt 0.02 --data-dir "$work/$kind" 2>&1)
    got=$?
    [ $got -eq 4 ] || fail "$kind: exited $got, expected 4: $out"
    printf '%s\n' "$out" | grep -q 'could not be saved' || fail "$kind: nothing said at quit: $out"
    [ -p "$work/$kind/progress.json" ] || [ -L "$work/$kind/progress.json" ] || fail "$kind: the file was replaced"
  done
  ;;
script_names_with_spaces)
  # A quoted path names an object with a space; scene.name and scene.index trace the active scene.
  printf '%s\n' '# the camera stops following' '2 set "/Main Camera:CameraFollow.fps" 0' > "$work/s.script"
  "$game" --headless --scene testworld --frames 4 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/s.script" \
    --watch '"/Main Camera:CameraFollow.fps",scene.name,scene.index' --trace "$work/t.jsonl" || fail "exited $?"
  head -n 1 "$work/t.jsonl" | grep -q '"/Main Camera:CameraFollow.fps":60' || fail "before: $(head -n 1 "$work/t.jsonl")"
  tail -n 1 "$work/t.jsonl" | grep -q '"/Main Camera:CameraFollow.fps":0' || fail "not set: $(tail -n 1 "$work/t.jsonl")"
  tail -n 1 "$work/t.jsonl" | grep -q '"scene.name":"testworld"' || fail "scene.name: $(tail -n 1 "$work/t.jsonl")"
  tail -n 1 "$work/t.jsonl" | grep -q '"scene.index":-1' || fail "scene.index: $(tail -n 1 "$work/t.jsonl")"
  "$game" --headless --scene 1 --frames 2 --dt 0.02 --ads never --data-dir "$work/d" --watch scene.name,scene.index \
    --trace "$work/world.jsonl" >/dev/null || fail "build index 1 exited $?"
  tail -n 1 "$work/world.jsonl" | grep -q '"scene.index":1,"scene.name":"world"' || fail "build index 1: $(tail -n 1 "$work/world.jsonl")"
  ;;
progress_survives_restart)
  "$game" --headless --scene "$fx/demo_ticker.json" --frames 100 --dt 0.02 --data-dir "$work/d" >/dev/null || fail "first run"
  "$game" --headless --scene "$fx/demo_ticker.json" --frames 100 --dt 0.02 --data-dir "$work/d" \
    --watch pref.int.DemoTicks --trace "$work/t.jsonl" >/dev/null || fail "second run"
  tail -n 1 "$work/t.jsonl" | grep -q '"pref.int.DemoTicks":6' || fail "ticks did not add up across runs: $(tail -n 1 "$work/t.jsonl")"
  ;;
testroom_fullcharge)
  # Holding Jump fires the full charge by itself: straight up at 26.
  "$game" --headless --scene testroom --frames 260 --dt 0.02 --data-dir "$work/d" \
    --input "$src/tests/scenarios/testroom_fullcharge.script" \
    --watch /Player.position,/Player:Body2D.velocity,/Player:Movement.jumpForce --trace "$work/t.jsonl" || fail "exited $?"
  grep -q '"/Player:Movement.jumpForce":35' "$work/t.jsonl" || fail "the charge never reached 35"
  grep -q '"/Player:Body2D.velocity":\[0.0,26.0\]' "$work/t.jsonl" || fail "no jump at 26"
  ;;
world_top)
  # At the top with six crystals the boss block slides in to x = 0 and the clock stops; with five
  # the clock stops too but the block stays where it waits.
  for n in six five; do
    world_run --headless --scene world --frames 600 --dt 0.02 --ads never --data-dir "$work/$n" \
      --input "$src/tests/scenarios/world_top_${n}_crystals.script" \
      --watch /BossBlock.position,/LevelManager:TimerCountdown.LevelCompleted --trace "$work/$n.jsonl" || fail "$n: exited $?"
    tail -n 1 "$work/$n.jsonl" | grep -q '"/LevelManager:TimerCountdown.LevelCompleted":true' || fail "$n: the clock runs on"
  done
  tail -n 1 "$work/six.jsonl" | grep -q '"/BossBlock.position":\[0.0,' || fail "six: the block did not arrive: $(tail -n 1 "$work/six.jsonl")"
  tail -n 1 "$work/five.jsonl" | grep -q '"/BossBlock.position":\[-24.2' || fail "five: the block moved: $(tail -n 1 "$work/five.jsonl")"
  ;;
world_lair_fight)
  # All six crystals, the block slides in under the pedestal, and at frame 450 the hero stands at the
  # lair's entrance; from there the scripted fight (inputs only; its frames count from the arrival)
  # ends with the keeper beaten 60 to 150 s after the entry with hit points to spare, achievement 9
  # and the final statistics after the power-up crystal. Prints the time to the kill and the hit
  # points left.
  arrival=450
  grep -v '^#' "$src/tests/scenarios/world_lair_fight.script" | awk 'NF && $1 > 0 && $2 == "set" { bad = 1 } END { exit bad }' ||
    fail "the fight puts the hero somewhere after its start: inputs only"
  { sed -n '1,/set \/Player.position -3 534.2/p' "$src/tests/scenarios/world_top_six_crystals.script"
    grep -v '^#' "$src/tests/scenarios/world_lair_fight.script" | awk -v at=$arrival 'NF { $1 = $1 + at; print }'
  } > "$work/fight.script"
  lair=/BossBlock/Room39/Platforms
  world_run --headless --scene world --frames 4900 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/fight.script" \
    --watch "/BossBlock.position,$lair/CatBoss:CatHeroScript.dead,$lair/BossRoomV2/Arena/PowerUpCrystal.active,/Canvas/FinalStats.active,pref.int.Achievement9,/Player:Movement.PlayerHP" \
    --trace "$work/t.jsonl" || fail "exited $?"
  last=$(tail -n 1 "$work/t.jsonl")
  echo "$last" | grep -q '"/BossBlock.position":\[0.0,' || fail "the block is not in place: $last"
  echo "$last" | grep -q 'CatHeroScript.dead":true' || fail "the keeper still stands: $last"
  echo "$last" | grep -q '"pref.int.Achievement9":1' || fail "no achievement 9: $last"
  echo "$last" | grep -q '"/Canvas/FinalStats.active":true' || fail "no final statistics: $last"
  crystal=$(grep -n 'PowerUpCrystal.active":true' "$work/t.jsonl" | head -n 1 | cut -d: -f1)
  stats=$(grep -n '"/Canvas/FinalStats.active":true' "$work/t.jsonl" | head -n 1 | cut -d: -f1)
  [ -n "$crystal" ] && [ "$crystal" -lt "$stats" ] || fail "the statistics came before the power-up crystal (frames $crystal, $stats)"
  kill=$(grep -n 'CatHeroScript.dead":true' "$work/t.jsonl" | head -n 1 | cut -d: -f1)
  hp=$(sed -n "${kill}p" "$work/t.jsonl" | sed 's/.*"\/Player:Movement.PlayerHP":\([0-9-]*\).*/\1/')
  secs=$(awk -v k="$kill" -v a="$arrival" 'BEGIN { printf "%.1f", (k - a) * 0.02 }')
  echo "world_lair_fight: the keeper falls $secs s after the entry (frame $kill), the hero has $hp of 10 hit points left"
  awk -v s="$secs" 'BEGIN { exit !(s >= 60 && s <= 150) }' || fail "the fight took $secs s, not 60 to 150"
  [ "$hp" -ge 5 ] || fail "the hero won with only $hp hit points"
  ;;
world_lair_idle_death)
  # A hero that steps into the lair and then stands idle dies within three of the keeper's cycles
  # (before its third rest ends); the death screen follows, and Try again brings back the respawn
  # with the crystals kept and the block back at its waiting place. Prints where each hit landed.
  cat=/BossBlock/Room39/Platforms/CatBoss
  { sed -n '1,/set \/Player.position -3 534.2/p' "$src/tests/scenarios/world_top_six_crystals.script"
    printf '450 set /Player.position -2.75 552.9\n460 hold Right\n500 release Right\n'
    printf '7900 press /Canvas/DeadStats/TryAgainButton\n7901 unpress /Canvas/DeadStats/TryAgainButton\n'; } > "$work/idle.script"
  world_run --headless --scene world --frames 8200 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/idle.script" \
    --watch "/Player.position,/Player:Movement.PlayerHP,$cat:CatHeroScript.rest,/Canvas/DeadStats.active,/BossBlock.position,pref.int.Crystal_1,pref.int.Crystal_6" \
    --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  python3 - "$work/t.jsonl" "$cat" <<'PY' || fail "the idle hero's death did not go as it should"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1])]
cat = sys.argv[2]
hp = [r["/Player:Movement.PlayerHP"] for r in rows]
rest = [r.get(cat + ":CatHeroScript.rest") for r in rows]
ends = [i for i in range(1, len(rows)) if rest[i - 1] and not rest[i]]
death = next((i for i in range(450, len(rows)) if hp[i] <= 0), None)
hits = [i for i in range(451, (death or len(rows) - 1) + 1) if hp[i] < hp[i - 1]]
for i in hits:
    x, y = rows[i]["/Player.position"][:2]
    print(f"hit at frame {i + 1} ({(i + 1 - 450) * 0.02:.1f} s after the entry) at ({x:.2f}, {y:.2f}), {hp[i]} left")
if death is None:
    sys.exit("the idle hero never died")
print(f"the idle hero dies {(death + 1 - 450) * 0.02:.1f} s after the entry; rests end at frames {[e + 1 for e in ends][:3]}")
if len(ends) >= 3 and death > ends[2]:
    sys.exit("it lived through three cycles")
screen = next((i for i in range(death, len(rows)) if rows[i]["/Canvas/DeadStats.active"]), None)
if screen is None or screen > 7899:
    sys.exit("no death screen before Try again")
last = rows[-1]
x, y = last["/Player.position"][:2]
if abs(x + 3.0) > 0.1 or abs(y - 526.0) > 0.1:
    sys.exit(f"Try again put the hero at ({x:.2f}, {y:.2f}), not the respawn")
if last["pref.int.Crystal_1"] != 1 or last["pref.int.Crystal_6"] != 1:
    sys.exit("the crystals were lost")
if abs(last["/BossBlock.position"][0] + 24.2) > 0.05:
    sys.exit(f"the block is not back at its waiting place: {last['/BossBlock.position']}")
PY
  ;;
lair_closed)
  # A full charge to the right from the lair's floor meets the lair's ceiling: the hero stays inside
  # the lair's box, in the lair alone (--scene bossroom) and in the world with the block in place.
  inside() { # trace, the lair's bottom y
    python3 - "$1" "$2" <<'PY' || fail "$(basename "$1"): the hero left the lair"
import json, sys
bottom = float(sys.argv[2])
for line in open(sys.argv[1]):
    x, y = json.loads(line)["/Player.position"][:2]
    if not (-11 < x < 11 and y < bottom + 14.3):
        sys.exit(f"left the lair at ({x:.2f}, {y:.2f})")
PY
  }
  printf '1 set /Player.position 3.5 1.9\n20 hold Right\n20 hold Jump\n' > "$work/lair.script"
  "$game" --headless --scene bossroom --frames 300 --dt 0.02 --ads never --data-dir "$work/d1" --input "$work/lair.script" \
    --watch /Player.position --trace "$work/bossroom.jsonl" || fail "bossroom exited $?"
  inside "$work/bossroom.jsonl" 0
  { cat "$src/tests/scenarios/world_top_six_crystals.script"
    printf '450 set /Player.position 3.5 552.9\n470 hold Right\n470 hold Jump\n'; } > "$work/world.script"
  world_run --headless --scene world --frames 750 --dt 0.02 --ads never --data-dir "$work/d2" --input "$work/world.script" \
    --watch /Player.position,/BossBlock.position --trace "$work/world.jsonl" || fail "world exited $?"
  tail -n +460 "$work/world.jsonl" > "$work/world_lair.jsonl"
  bottom=$(tail -n 1 "$work/world.jsonl" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["/BossBlock.position"][1])')
  inside "$work/world_lair.jsonl" "$bottom"
  # The walled space above the last room is world too: a full jump from the pedestal while the block
  # slides in is no fall out of the world (the hero is not put back at the respawn).
  { cat "$src/tests/scenarios/world_top_six_crystals.script"; printf '40 hold Jump\n130 release Jump\n'; } > "$work/top.script"
  out=$(world_run --headless --scene world --frames 300 --dt 0.02 --ads never --data-dir "$work/d3" --input "$work/top.script" \
    --watch /Player.position --trace "$work/top.jsonl" 2>&1) || fail "top exited $?"
  printf '%s' "$out" | grep -q 'left the world' && fail "a jump above the last room was taken for a fall out of the world"
  ;;
lair_no_safe_corner)
  # No standing place of the lair is safe: an idle hero put on each (the lair's floor, its only
  # standing places, every 2 units) after the keeper wakes loses hit points within the calm cycle
  # (to the end of the first rest) and again within the aggressive cycle after it (the crystals are
  # broken during the first rest; the hero is put back when that rest ends). It has hit points
  # enough to live through both. Prints where each idle hero was first hit in each cycle.
  cat=/BossBlock/Room39/Platforms/CatBoss
  for x in -10.55 -8.5 -6.5 -4.5 -2.5 -0.5 1.5 3.5 5.5 7.5 9.5 10.55; do
    { printf '1 set /Player.position -2.75 1.9\n'
      printf '760 set /Player.position %s 1.9\n760 set /Player:Movement.PlayerHP 1000\n' "$x"
      printf '2700 set %s:CatHeroScript.Crystal1Disabled true\n2700 set %s:CatHeroScript.Crystal2Disabled true\n' "$cat" "$cat"
      printf '2700 call %s:CatHeroScript.CheckCrystal1\n3089 set /Player.position %s 1.9\n' "$cat" "$x"; } > "$work/idle$x.script"
    "$game" --headless --scene bossroom --frames 7000 --dt 0.02 --ads never --data-dir "$work/d$x" --input "$work/idle$x.script" \
      --watch "/Player.position,/Player:Movement.PlayerHP,$cat:CatHeroScript.rest,$cat:CatHeroScript.aggressiveMode" \
      --trace "$work/idle$x.jsonl" >/dev/null || fail "x $x: exited $?"
    python3 - "$work/idle$x.jsonl" "$x" "$cat" <<'PY' || fail "x $x: an idle hero stood there unhurt through a cycle"
import json, sys
path, spot, cat = sys.argv[1], sys.argv[2], sys.argv[3]
rows = [json.loads(line) for line in open(path)]
rest = [r[cat + ":CatHeroScript.rest"] for r in rows]
ends = [i for i in range(1, len(rows)) if rest[i - 1] and not rest[i]]
if len(ends) < 2:
    sys.exit(f"x {spot}: the keeper did not finish two cycles")
ok = True
for name, a, b in (("calm", 760, ends[0]), ("aggressive", ends[0], ends[1])):
    hp = [r["/Player:Movement.PlayerHP"] for r in rows[a:b + 1]]
    hits = [a + i for i in range(1, len(hp)) if hp[i] < hp[i - 1]]
    if not hits:
        print(f"x {spot}: no hit in the {name} cycle")
        ok = False
        continue
    at = rows[hits[0] - 1]["/Player.position"]
    print(f"x {spot:>6}: {name:10s} cycle {len(hits)} hits, the first at frame {hits[0] + 1} at ({at[0]:.2f}, {at[1]:.2f})")
sys.exit(0 if ok else 1)
PY
  done
  ;;
world_whole_game)
  # The whole game: the route solver climbs from the start with every crystal into the lair, and the
  # scripted fight, shifted to the route's arrival frame, ends it in the final statistics.
  solver=$(dirname "$game")/emberleap_routesolver
  "$solver" --scene world --from start --to-top --crystals --jobs 2 --script "$work/route.script" > "$work/solve.txt" ||
    fail "the solver exited $?: $(tail -n 2 "$work/solve.txt")"
  arrival=$(awk '$2 == "quit" { print $1 }' "$work/route.script")
  [ -n "$arrival" ] || fail "the route has no end frame"
  { grep -v ' quit$' "$work/route.script"
    grep -v '^#' "$src/tests/scenarios/world_lair_fight.script" | awk -v at="$arrival" 'NF { $1 = $1 + at; print }'
  } > "$work/game.script"
  lair=/BossBlock/Room39/Platforms
  world_run --headless --scene world --frames $((arrival + 4300)) --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$work/game.script" --watch "$lair/CatBoss:CatHeroScript.dead,/Canvas/FinalStats.active,pref.int.Achievement9" \
    --trace "$work/t.jsonl" || fail "exited $?"
  last=$(tail -n 1 "$work/t.jsonl")
  echo "$last" | grep -q 'CatHeroScript.dead":true' || fail "the keeper still stands: $last"
  echo "$last" | grep -q '"/Canvas/FinalStats.active":true' || fail "no final statistics: $last"
  ;;
testroom_drop)
  # A long drop: a hard landing stuns for 0.5 s and counts one fail.
  "$game" --headless --scene testroom --frames 300 --dt 0.02 --data-dir "$work/d" \
    --input "$src/tests/scenarios/testroom_drop.script" \
    --watch pref.int.Fail,/Player:Movement.Stunned --trace "$work/t.jsonl" || fail "exited $?"
  tail -n 1 "$work/t.jsonl" | grep -q '"pref.int.Fail":1' || fail "expected one fail: $(tail -n 1 "$work/t.jsonl")"
  stunned=$(grep -c '"/Player:Movement.Stunned":true' "$work/t.jsonl")
  [ "$stunned" -ge 24 ] && [ "$stunned" -le 26 ] || fail "stunned for $stunned frames, expected 25"
  ;;
clock_survives_restart)
  # The clock is stored when the app goes to the background; a second run continues the time.
  printf '200 pause\n201 quit\n' > "$work/first.script"
  "$game" --headless --scene testworld --frames 400 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$work/first.script" --watch pref.float.TimerSeconds --trace "$work/t1.jsonl" >/dev/null || fail "first run"
  [ "$(wc -l < "$work/t1.jsonl")" -eq 201 ] || fail "quit did not end the first run at frame 201"
  "$game" --headless --scene testworld --frames 100 --dt 0.02 --ads never --data-dir "$work/d" \
    --watch /Canvas/Clock:Text.text --trace "$work/t2.jsonl" >/dev/null || fail "second run"
  head -n 1 "$work/t2.jsonl" | grep -q '"/Canvas/Clock:Text.text":"0:0[34]"' || fail "the clock restarted: $(head -n 1 "$work/t2.jsonl")"
  tail -n 1 "$work/t2.jsonl" | grep -q '"/Canvas/Clock:Text.text":"0:0[56]"' || fail "the clock did not run on: $(tail -n 1 "$work/t2.jsonl")"
  ;;
testworld_rewarded_save)
  # A rewarded advert watched to the end saves the position; the restart places the hero at the
  # higher of the saved (y = 10) and the last (y = 1) positions.
  "$game" --headless --scene testworld --frames 600 --dt 0.02 --ads ready --data-dir "$work/d" \
    --input "$src/tests/scenarios/testworld_rewarded_save.script" \
    --watch pref.float.posY,pref.int.Saved,time.scale,/SimulatedAdvert.active --trace "$work/t1.jsonl" >/dev/null || fail "first run"
  grep -q '"/SimulatedAdvert.active":true' "$work/t1.jsonl" || fail "no advert was shown"
  tail -n 1 "$work/t1.jsonl" | grep -q '"pref.int.Saved":1' || fail "the advert did not save: $(tail -n 1 "$work/t1.jsonl")"
  "$game" --headless --scene testworld --frames 5 --dt 0.02 --ads never --data-dir "$work/d" \
    --watch /Player.position --trace "$work/t2.jsonl" >/dev/null || fail "second run"
  head -n 1 "$work/t2.jsonl" | grep -q '"/Player.position":\[0.0,10.0' || fail "not placed at the saved position: $(head -n 1 "$work/t2.jsonl")"
  ;;
testroom_ten_falls)
  # The tenth hard landing shows the interstitial: the game is paused while it shows (5 s of real
  # time), then runs on with a fresh allowance of ten.
  "$game" --headless --scene testroom --frames 1300 --dt 0.02 --ads ready --data-dir "$work/d" \
    --input "$src/tests/scenarios/testroom_ten_falls.script" \
    --watch pref.int.Fail,time.scale,/SimulatedAdvert.active --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  tail -n 1 "$work/t.jsonl" | grep -q '"pref.int.Fail":10' || fail "expected ten fails: $(tail -n 1 "$work/t.jsonl")"
  paused=$(grep -c '"/SimulatedAdvert.active":true,.*"time.scale":0.0' "$work/t.jsonl")
  [ "$paused" -ge 245 ] && [ "$paused" -le 255 ] || fail "paused under the advert for $paused frames, expected 250"
  grep -q '"pref.int.Fail":9,.*"/SimulatedAdvert.active":true' "$work/t.jsonl" && fail "the advert came before the tenth fail"
  tail -n 1 "$work/t.jsonl" | grep -q '"time.scale":1.0' || fail "the game stayed paused"
  ;;
testroom_hero_control)
  # Rest after a walk, wall and border bounces, the laser's push, the full charge with a key held.
  python3 "$src/tests/scenarios/testroom_hero_control.py" "$game" "$work" || fail "see the lines above"
  ;;
camera_fits_the_window)
  # A headless run takes the screen size of --window: the room camera's box follows its aspect.
  for pair in "1024x768 19.12999" "1280x720 23.46999" "1280x1024 18.0,"; do
    set -- $pair
    "$game" --headless --scene testworld --frames 3 --dt 0.02 --ads never --data-dir "$work/d" --window "$1" \
      --watch "/Main Camera:BoxCollider.size" --trace "$work/t.jsonl" >/dev/null || fail "--window $1 exited $?"
    tail -n 1 "$work/t.jsonl" | grep -q "\"/Main Camera:BoxCollider.size\":\[$2" || fail "--window $1: $(tail -n 1 "$work/t.jsonl")"
  done
  ;;
closing_loses_nothing)
  # A script's quit after 10 s of play, SIGTERM and SIGINT all store the clock before the game ends.
  stored() { # data dir -> the stored clock in seconds, as the next run reads it
    world_run --headless --scene world --frames 1 --dt 0.02 --ads never --data-dir "$1" \
      --watch pref.float.TimerMinutes,pref.float.TimerSeconds --trace "$1.t.jsonl" >/dev/null || fail "reading $1"
    sed -n 's/.*"pref.float.TimerMinutes":\([0-9.]*\),"pref.float.TimerSeconds":\([0-9.]*\).*/\1 \2/p' \
      "$1.t.jsonl" | awk '{print $1 * 60 + $2}'
  }
  printf '500 quit\n' > "$work/quit.script"
  world_run --headless --scene world --frames 2000 --dt 0.02 --ads never --data-dir "$work/q" \
    --input "$work/quit.script" >/dev/null || fail "quit run exited $?"
  s=$(stored "$work/q")
  awk "BEGIN{exit !($s > 9.9 && $s < 10.1)}" || fail "quit after 10 s stored TimerSeconds $s"
  for sig in TERM INT; do
    past_tutorial "$work/$sig"
    "$game" --headless --scene world --frames 1000000 --dt 0.02 --ads never --data-dir "$work/$sig" \
      --watch time.scale --trace "$work/$sig.live.jsonl" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 200); do
      [ "$(wc -l < "$work/$sig.live.jsonl" 2>/dev/null || echo 0)" -ge 100 ] && break
      sleep 0.05
    done
    kill -s "$sig" "$pid"
    wait "$pid" || fail "SIG$sig: exited $?"
    s=$(stored "$work/$sig")
    awk "BEGIN{exit !($s > 1.9)}" || fail "SIG$sig stored TimerSeconds ${s:-nothing}"
  done
  ;;
fresh_store_starts_at_the_start)
  # A fresh data dir starts the world where a new run starts, on room 0's floor.
  world_run --headless --scene world --frames 30 --dt 0.02 --ads never --data-dir "$work/d" \
    --watch /Player.position --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  head -n 1 "$work/t.jsonl" | grep -q '"/Player.position":\[-4.400000095367432,-5.3' || fail "started at $(head -n 1 "$work/t.jsonl")"
  tail -n 1 "$work/t.jsonl" | grep -q '"/Player.position":\[-4.400000095367432,-5.3' || fail "did not stand: $(tail -n 1 "$work/t.jsonl")"
  ;;
testroom_boss_death)
  # Killed by a boss bullet: the death screen is up within 3 s; its reset reloads the world (scene 1)
  # with the hero at the respawn point (-3, 526), the clock and the fails kept.
  "$game" --headless --scene testroom --frames 480 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$src/tests/scenarios/testroom_boss_death.script" \
    --watch /Canvas/DeadStats.active,/Player.position,pref.float.LastY --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  first=$(grep -m1 -n '"/Canvas/DeadStats.active":true' "$work/t.jsonl" | cut -d: -f1)
  [ -n "$first" ] || fail "the death screen never showed"
  [ "$first" -le 162 ] || fail "the death screen showed at frame $first, more than 3 s after the hit (frame 12)"
  grep -q '"pref.float.LastY":526' "$work/t.jsonl" || fail "the respawn point was not stored"
  tail -n 1 "$work/t.jsonl" | grep -q '"/Player.position":\[-3.0,52[56]\.' || fail "hero not at the respawn point: $(tail -n 1 "$work/t.jsonl")"
  ;;
end_screens_never_freeze)
  # No pause and no back key holds the end of a run up behind the fade or an end screen: the death
  # sequence, the death screen and its reset run on to the reload at the respawn point, and the
  # completion reaches the final statistics, whose Climb again reloads the world at the start; both
  # pressed with keys alone. The dead hero's hit points never go below 0.
  "$game" --headless --scene testroom --frames 700 --dt 0.02 --ads never --data-dir "$work/death" \
    --input "$src/tests/scenarios/testroom_death_pause.script" \
    --watch /Canvas/DeadStats.active,/Canvas/PausePanel.active,/Canvas/ExitPanel.active,/Player.position,/Player:Movement.PlayerHP,time.scale,scene.name \
    --trace "$work/death.jsonl" >/dev/null || fail "death: exited $?"
  grep -q '"/Canvas/DeadStats.active":true' "$work/death.jsonl" || fail "death: the death screen never showed"
  grep -q '"/Canvas/PausePanel.active":true' "$work/death.jsonl" && fail "death: the pause panel opened under the end screens"
  grep -q '"/Canvas/ExitPanel.active":true' "$work/death.jsonl" && fail "death: the exit panel opened under the end screens"
  grep -q '"time.scale":0.0' "$work/death.jsonl" && fail "death: the game was paused behind the end screens"
  grep -q '"/Player:Movement.PlayerHP":-' "$work/death.jsonl" && fail "death: the dead hero kept losing hit points"
  last=$(tail -n 1 "$work/death.jsonl")
  echo "$last" | grep -q '"scene.name":"world"' || fail "death: no reload after Try again: $last"
  echo "$last" | grep -q '"/Player.position":\[-3.0,52[56]\.' || fail "death: the hero is not at the respawn point: $last"
  # The same in the lair, as a player meets it: all six crystals, the hero down to one hit point at
  # (3.3, 552.9) while the keeper attacks; on the death screen the app pauses and resumes and the
  # back key is pressed, then Enter.
  { sed -n '1,/set \/Player.position -3 534.2/p' "$src/tests/scenarios/world_top_six_crystals.script"
    printf '%s\n' '450 set /Player.position -2.75 552.9' '460 set /Player.position 3.3 552.9' \
      '461 set /Player:Movement.PlayerHP 1' '1520 pause' '1525 resume' '1530 hold Escape' '1531 release Escape' \
      '1600 hold Submit' '1601 release Submit'
  } > "$work/lair.script"
  world_run --headless --scene world --frames 2000 --dt 0.02 --ads never --data-dir "$work/lair" --input "$work/lair.script" \
    --watch /Canvas/DeadStats.active,/Canvas/PausePanel.active,/Canvas/ExitPanel.active,/Player.position,/Player:Movement.PlayerHP,time.scale \
    --trace "$work/lair.jsonl" >/dev/null || fail "lair: exited $?"
  shown=$(grep -n -m1 '"/Canvas/DeadStats.active":true' "$work/lair.jsonl" | cut -d: -f1)
  [ -n "$shown" ] && [ "$shown" -lt 1520 ] || fail "lair: the death screen was not up by frame 1520 (${shown:-never})"
  grep -q '"/Canvas/PausePanel.active":true' "$work/lair.jsonl" && fail "lair: the pause panel opened under the death screen"
  grep -q '"/Canvas/ExitPanel.active":true' "$work/lair.jsonl" && fail "lair: the exit panel opened under the death screen"
  grep -q '"/Player:Movement.PlayerHP":-' "$work/lair.jsonl" && fail "lair: the dead hero kept losing hit points"
  last=$(tail -n 1 "$work/lair.jsonl")
  echo "$last" | grep -q '"/Canvas/DeadStats.active":false' || fail "lair: still on the death screen: $last"
  echo "$last" | grep -q '"/Player.position":\[-3.0,52[56]\.' || fail "lair: the hero is not at the respawn point: $last"
  "$game" --headless --scene testroom --frames 700 --dt 0.02 --ads never --data-dir "$work/done" \
    --input "$src/tests/scenarios/testroom_completion_pause.script" \
    --watch /Canvas/FinalStats.active,/Canvas/PausePanel.active,/Canvas/ExitPanel.active,/Player.position,time.scale,scene.name \
    --trace "$work/done.jsonl" >/dev/null || fail "completion: exited $?"
  grep -q '"/Canvas/FinalStats.active":true' "$work/done.jsonl" || fail "completion: the final statistics never showed"
  grep -q '"/Canvas/PausePanel.active":true' "$work/done.jsonl" && fail "completion: the pause panel opened under the end screens"
  grep -q '"/Canvas/ExitPanel.active":true' "$work/done.jsonl" && fail "completion: the exit panel opened under the end screens"
  grep -q '"time.scale":0.0' "$work/done.jsonl" && fail "completion: the game was paused behind the end screens"
  last=$(tail -n 1 "$work/done.jsonl")
  echo "$last" | grep -q '"scene.name":"world"' || fail "completion: no reload after Climb again: $last"
  echo "$last" | grep -q '"/Player.position":\[-4.4' || fail "completion: the hero is not at the start: $last"
  ;;
testroom_completion)
  # The power-up crystal ends the run: the final statistics show the run's time and fails, and the
  # first finished run becomes the best time.
  "$game" --headless --scene testroom --frames 900 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$src/tests/scenarios/testroom_completion.script" \
    --watch /Canvas/FinalStats.active,/Canvas/FinalStats/TimeLine:Text.text,/Canvas/FinalStats/FailsLine:Text.text,pref.float.RecordSec,pref.int.Achievement10 \
    --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  last=$(tail -n 1 "$work/t.jsonl")
  printf '%s' "$last" | grep -q '"/Canvas/FinalStats.active":true' || fail "no final statistics: $last"
  printf '%s' "$last" | grep -q '"/Canvas/FinalStats/TimeLine:Text.text":"Time: 0:[0-9]*"' || fail "no time line: $last"
  printf '%s' "$last" | grep -q '"/Canvas/FinalStats/FailsLine:Text.text":"Falls: 0"' || fail "no fails line: $last"
  printf '%s' "$last" | grep -q '"pref.float.RecordSec":0' && fail "the best time was not stored: $last"
  printf '%s' "$last" | grep -q '"pref.int.Achievement10":1' || fail "a run without saves did not earn achievement 10: $last"
  ;;
times_carry_into_minutes)
  # A run of 3 min 59.5 s reads 4:00 on the final statistics, as the best time and in the menu, and is
  # stored as 4 and 0 (never 60 seconds); 1 min 59.6 s on the menu's clock reads 2:00.
  printf '%s\n' '20 set /Player.position 8.5 2.2' '30 set /LevelManager:TimerCountdown.LevelCompleted true' \
    '31 set /LevelManager:TimerCountdown.minutes 3' '31 set /LevelManager:TimerCountdown.seconds 59.5' > "$work/run.script"
  "$game" --headless --scene testroom --frames 900 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/run.script" \
    --watch /Canvas/FinalStats/TimeLine:Text.text,/Canvas/FinalStats/RecordLine:Text.text,/Canvas/Clock:Text.text,pref.float.RecordMin,pref.float.RecordSec \
    --trace "$work/t.jsonl" >/dev/null || fail "run: exited $?"
  last=$(tail -n 1 "$work/t.jsonl")
  for want in '"/Canvas/Clock:Text.text":"3:59"' '"/Canvas/FinalStats/RecordLine:Text.text":"Best time: 4:00"' \
    '"/Canvas/FinalStats/TimeLine:Text.text":"Time: 4:00"' '"pref.float.RecordMin":4' '"pref.float.RecordSec":0'; do
    echo "$last" | grep -qF "$want" || fail "run: no $want: $last"
  done
  "$game" --headless --frames 3 --dt 0.02 --data-dir "$work/d" --watch /Canvas/Statistics/BestTime:Text.text \
    --trace "$work/menu.jsonl" >/dev/null || fail "menu: exited $?"
  tail -n 1 "$work/menu.jsonl" | grep -q 'BestTime:Text.text":"[^"]* 4:00"' || fail "menu: $(tail -n 1 "$work/menu.jsonl")"
  # The clock kept at 1 min 59.6 s when the app goes to the background, then the menu.
  printf '%s\n' '5 set /LevelManager:TimerCountdown.minutes 1' '5 set /LevelManager:TimerCountdown.seconds 59.6' \
    '6 pause' '7 quit' > "$work/clock.script"
  "$game" --headless --scene testworld --frames 10 --dt 0.02 --ads never --data-dir "$work/m" --input "$work/clock.script" \
    >/dev/null || fail "clock: exited $?"
  "$game" --headless --frames 3 --dt 0.02 --data-dir "$work/m" --watch /Canvas/Statistics/Time:Text.text \
    --trace "$work/clock.jsonl" >/dev/null || fail "clock menu: exited $?"
  tail -n 1 "$work/clock.jsonl" | grep -q 'Time:Text.text":"[^"]* 2:00"' || fail "clock menu: $(tail -n 1 "$work/clock.jsonl")"
  ;;
language_of_the_texts)
  # --lang first, then the desktop's locale variables in the POSIX order.
  label=/Canvas/PausePanel/MainPanel/ResumeButton/Label:Text.text
  printf '5 press /Canvas/PauseButton\n6 unpress /Canvas/PauseButton\n' > "$work/pause.script"
  run() { # expected label, the locale variables, then the options
    want=$1 vars=$2 opts=$3
    env -u LC_ALL -u LC_MESSAGES -u LANGUAGE -u LANG $vars "$game" $opts --headless --scene testroom --frames 10 \
      --dt 0.02 --ads never --data-dir "$work/d" --input "$work/pause.script" --watch "$label" \
      --trace "$work/t.jsonl" >/dev/null || fail "$vars $opts exited $?"
    tail -n 1 "$work/t.jsonl" | grep -q "\"$label\":\"$want\"" || fail "$vars $opts: $(tail -n 1 "$work/t.jsonl")"
  }
  run "Продолжить" "LANG=en_US.UTF-8" "--lang ru"
  run "Resume" "LANG=ru_RU.UTF-8" "--lang en"
  run "Продолжить" "LANGUAGE=ru LANG=C.UTF-8" ""
  run "Продолжить" "LANG=ru_RU.UTF-8" ""
  run "Resume" "LC_ALL=en_US.UTF-8 LANG=ru_RU.UTF-8" ""
  run "Resume" "LANG=de_DE.UTF-8" ""
  ;;
menu_new_game)
  # The front door: the game starts in the menu; New Game on an empty store reaches the world with
  # the hero at the start; the next run offers Continue, which leads back to the run's place; New
  # Game over that run asks first and, confirmed by keys, starts again at the start.
  "$game" --headless --frames 400 --dt 0.02 --data-dir "$work/d" --input "$src/tests/scenarios/menu_new_game.script" \
    --watch /LevelManager.active,/MenuManager.active,/Player.position,pref.float.LastX --trace "$work/t1.jsonl" >/dev/null || fail "first run exited $?"
  head -n 1 "$work/t1.jsonl" | grep -q '"/LevelManager.active":null,"/MenuManager.active":true' || fail "did not start in the menu: $(head -n 1 "$work/t1.jsonl")"
  grep -q '"/LevelManager.active":true,"/MenuManager.active":null,"/Player.position":\[-4.40000' "$work/t1.jsonl" || fail "the hero did not appear at the start"
  last=$(tail -n 1 "$work/t1.jsonl")
  x=$(printf '%s' "$last" | sed -n 's/.*"pref.float.LastX":\([-0-9.e]*\).*/\1/p')
  awk -v x="$x" 'BEGIN { exit !(x > -3.5) }' || fail "the walk to the right was not stored: $last"
  "$game" --headless --frames 200 --dt 0.02 --data-dir "$work/d" --input "$src/tests/scenarios/menu_continue.script" \
    --watch /Canvas/Buttons/ContinueButton:Button.interactable,/Player.position --trace "$work/t2.jsonl" >/dev/null || fail "second run exited $?"
  head -n 1 "$work/t2.jsonl" | grep -q '"/Canvas/Buttons/ContinueButton:Button.interactable":true' || fail "Continue is not offered"
  px=$(tail -n 1 "$work/t2.jsonl" | sed -n 's/.*"\/Player.position":\[\([-0-9.e]*\),.*/\1/p')
  awk -v a="$px" -v b="$x" 'BEGIN { d = a - b; exit !(d < 0.1 && d > -0.1) }' || fail "Continue did not lead back to x=$x: $(tail -n 1 "$work/t2.jsonl")"
  "$game" --headless --frames 200 --dt 0.02 --data-dir "$work/d" --input "$src/tests/scenarios/menu_confirm_new_game.script" \
    --watch /Canvas/ConfirmPanel.active,/Player.position --trace "$work/t3.jsonl" >/dev/null || fail "third run exited $?"
  grep -q '"/Canvas/ConfirmPanel.active":true' "$work/t3.jsonl" || fail "New Game over a run did not ask"
  tail -n 1 "$work/t3.jsonl" | grep -q '"/Player.position":\[-4.40000' || fail "the confirmed new game did not start at the start: $(tail -n 1 "$work/t3.jsonl")"
  ;;
world_tutor)
  # A new game opens the tutorial over a still world (time scale 0, the clock at 0:00, the hero in
  # place though Right is held); Escape closes it without opening the exit panel. The tutor's lesson
  # then opens when the hero walks up, holds the hero at most 15 s while it runs (at 60 frames a
  # second), closes, and is never offered again, also after a restart; in Russian with --lang ru.
  watch=/Canvas/DialoguePanel.active,/Player:Movement.Stunned,/Canvas/DialoguePanel/Text:Text.text,pref.int.TutorCompleted
  watch=$watch,/Tutorial.active,time.scale,/Canvas/Clock:Text.text,/Player.position,/Canvas/ExitPanel.active
  run() { # language, data folder, frames, trace
    "$game" --headless --scene world --lang "$1" --frames "$3" --dt 0.0166667 --ads never --data-dir "$work/$2" \
      --input "$src/tests/scenarios/world_tutor_walk.script" --watch "$watch" --trace "$work/$4" >/dev/null || fail "$4: exited $?"
  }
  held() { # the seconds the hero was held by the lesson
    grep -c '"/Player:Movement.Stunned":true' "$1" | awk '{ printf "%.2f", $1 / 60 }'
  }
  run en en 3400 en1.jsonl
  head -n 39 "$work/en1.jsonl" | grep -v '"/Tutorial.active":true' | head -n 1 | grep -q . && fail "the tutorial was not open over the first frames"
  head -n 39 "$work/en1.jsonl" | grep -v '"time.scale":0.0' | head -n 1 | grep -q . && fail "the world ran under the tutorial"
  head -n 39 "$work/en1.jsonl" | grep -v '"/Canvas/Clock:Text.text":"0:00"' | head -n 1 | grep -q . && fail "the clock ran under the tutorial"
  [ "$(head -n 39 "$work/en1.jsonl" | sed 's/.*"\/Player.position":\(\[[^]]*\]\).*/\1/' | sort -u | wc -l)" = 1 ] \
    || fail "the hero moved under the tutorial"
  sed -n '45p' "$work/en1.jsonl" | grep -q '"/Tutorial.active":false,.*"time.scale":1.0' || fail "Escape did not close the tutorial: $(sed -n '45p' "$work/en1.jsonl")"
  grep -q '"/Canvas/ExitPanel.active":true' "$work/en1.jsonl" && fail "Escape on the tutorial opened the exit panel"
  head -n 50 "$work/en1.jsonl" | grep -q '"/Canvas/DialoguePanel.active":true' && fail "the panel opened before the hero walked up"
  grep -q '"/Canvas/DialoguePanel.active":true,.*"/Player:Movement.Stunned":true' "$work/en1.jsonl" || fail "the hero was not held during the lesson"
  grep -q 'Hold ← or → as you let go to leap sideways.' "$work/en1.jsonl" || fail "no English lesson"
  awk -v s="$(held "$work/en1.jsonl")" 'BEGIN { exit !(s > 5 && s <= 15) }' || fail "the English lesson held the hero $(held "$work/en1.jsonl") s"
  tail -n 1 "$work/en1.jsonl" | grep -q '"/Canvas/DialoguePanel.active":false,.*"/Player:Movement.Stunned":false,.*"pref.int.TutorCompleted":1' \
    || fail "the lesson did not end: $(tail -n 1 "$work/en1.jsonl")"
  run en en 400 en2.jsonl
  grep -q '"/Canvas/DialoguePanel.active":true' "$work/en2.jsonl" && fail "the tutor talked again after a restart"
  grep -q '"/Tutorial.active":true' "$work/en2.jsonl" && fail "the tutorial opened again after a restart"
  run ru ru 3400 ru.jsonl
  grep -q 'полетишь вбок' "$work/ru.jsonl" || fail "no Russian lesson"
  awk -v s="$(held "$work/ru.jsonl")" 'BEGIN { exit !(s > 5 && s <= 15) }' || fail "the Russian lesson held the hero $(held "$work/ru.jsonl") s"
  echo "held: en $(held "$work/en1.jsonl") s, ru $(held "$work/ru.jsonl") s"
  ;;
world_dialogue_closes)
  # The tutor's talk, 12 s in, and the hero put at the respawn point at the top of the world: the
  # tutor's room switches off. The talk runs on to its end as before, and the portrait panel and the
  # portrait close with it, instead of staying on screen for the rest of the climb.
  printf '%s\n' '10 hold Left' '200 release Left' '600 set /Player.position -3 526' > "$work/s.script"
  world_run --headless --scene world --frames 3400 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/s.script" \
    --watch /Canvas/DialoguePanel.active,/Canvas/DialoguePanel/Portraits/Tutor.active,/Player:Movement.Stunned,/DialogueManager:DialogueManager.start \
    --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  sed -n '599p' "$work/t.jsonl" | grep -q '"/Canvas/DialoguePanel.active":true' || fail "the talk was not running at frame 599"
  tail -n 1 "$work/t.jsonl" | grep -qF '"/Canvas/DialoguePanel.active":false,"/Canvas/DialoguePanel/Portraits/Tutor.active":false,"/DialogueManager:DialogueManager.start":false,"/Player:Movement.Stunned":false' \
    || fail "the talk is over but still on screen: $(tail -n 1 "$work/t.jsonl")"
  ;;
world_out_of_world)
  # A hero put outside every room (a teleport) comes back after 1 s: at the respawn point, or at the
  # stored save point when that is in the world and at least as high; the fall is counted.
  run() { # run name, where it should come back (x y), then the script's extra lines
    run=$1 x=$2 y=$3; shift 3
    printf '%s\n' "$@" '50 set /Player.position 100 100' > "$work/$run.script"
    world_run --headless --scene world --frames 200 --dt 0.02 --ads never --data-dir "$work/$run" --input "$work/$run.script" \
      --watch /Player.position,pref.int.Fail --trace "$work/$run.jsonl" >/dev/null || fail "$run: exited $?"
    sed -n '90p' "$work/$run.jsonl" | grep -q '"/Player.position":\[100\.' || fail "$run: back before 1 s: $(sed -n '90p' "$work/$run.jsonl")"
    last=$(tail -n 1 "$work/$run.jsonl")
    echo "$last" | grep -q "\"/Player.position\":\[$x[0-9.]*,$y" || fail "$run: not back at ($x, $y): $last"
    echo "$last" | grep -q '"pref.int.Fail":1' || fail "$run: the fall was not counted: $last"
  }
  run respawn -3.0 52[56]
  run saved -3.0 53[34] '1 pref.int Saved 1' '1 pref.float posX -3' '1 pref.float posY 534.2' '2 set /Player.position -4.4 -5.32'
  run saved_outside -3.0 52[56] '1 pref.int Saved 1' '1 pref.float posX 500' '1 pref.float posY 9000'
  ;;
assets_from_a_copy)
  # Every asset is read from the folder EMBERLEAP_ASSETS names: a copy of the game with no asset
  # folder beside it plays the test world from a copy of the assets, as it plays from the real ones.
  mkdir -p "$work/bin" "$work/run" && cp "$game" "$work/bin/emberleap" && cp -r "$EMBERLEAP_ASSETS" "$work/copy"
  args=(--headless --scene testworld --frames 120 --dt 0.02 --seed 3 --ads never --watch /Player.position,time.scale)
  "$game" "${args[@]}" --data-dir "$work/d1" --trace "$work/real.jsonl" >/dev/null || fail "the real assets: exited $?"
  (cd "$work/run" && EMBERLEAP_ASSETS="$work/copy" "$work/bin/emberleap" "${args[@]}" --data-dir "$work/d2" \
    --trace "$work/copy.jsonl" >/dev/null) || fail "the copy: exited $?"
  [ "$(wc -l < "$work/copy.jsonl")" -eq 120 ] || fail "expected 120 trace lines from the copy"
  cmp -s "$work/real.jsonl" "$work/copy.jsonl" || fail "the copy plays differently from the real assets"
  (cd "$work/run" && EMBERLEAP_ASSETS="$work/nothing" "$work/bin/emberleap" --headless --frames 1 --scene testworld \
    --data-dir "$work/d3" >/dev/null 2>&1) && fail "ran with no assets at all"
  # Only regular files are read: a device named as the scene fails at once, with one line.
  out=$(timeout 20 "$game" --headless --frames 1 --data-dir "$work/d4" --scene /dev/zero 2>&1); got=$?
  [ "$got" -eq 3 ] || fail "--scene /dev/zero exited $got, expected 3: $out"
  [ "$(printf '%s\n' "$out" | grep -c .)" -eq 1 ] || fail "--scene /dev/zero printed: $out"
  ;;
world_enemies)
  # The ogre of room 19 dies to a stomp and stays dead after a restart; the bat head of room 12
  # shoots at the hero in its zone until the shooting bat is touched.
  enemy() { # script, data folder, frames, watch, trace
    world_run --headless --scene world --frames "$3" --dt 0.02 --ads never --data-dir "$work/$2" \
      --input "$src/tests/scenarios/$1" --watch "$4" --trace "$work/$5" >/dev/null || fail "$5: exited $?"
  }
  ogre=/World/Room19/Platforms/OrCat
  enemy world_ogre_stomp.script ogre 200 "$ogre.active,pref.int.OgrDead,pref.int.Achievement7" stomp.jsonl
  tail -n 1 "$work/stomp.jsonl" | grep -q '"pref.int.Achievement7":1,"pref.int.OgrDead":1' || fail "the ogre was not stomped: $(tail -n 1 "$work/stomp.jsonl")"
  grep -q "\"$ogre.active\":null" "$work/stomp.jsonl" || fail "the dead ogre was not removed"
  world_run --headless --scene world --frames 3 --dt 0.02 --ads never --data-dir "$work/ogre" \
    --watch "$ogre.active" --trace "$work/restart.jsonl" >/dev/null || fail "restart: exited $?"
  tail -n 1 "$work/restart.jsonl" | grep -q "\"$ogre.active\":false" || fail "the ogre came back after a restart"
  enemy world_bat_cave.script bats 900 "/BatBullet.active,/World/Room12/Platforms/BatSide/Bat.active,pref.int.Achievement1" bats.jsonl
  head -n 20 "$work/bats.jsonl" | grep -q '"/BatBullet.active":true' || fail "the head did not shoot at the hero in its zone"
  sed -n '402,$p' "$work/bats.jsonl" | grep -q '"/BatBullet.active":true' && fail "the head shot after the shooting bat died"
  tail -n 1 "$work/bats.jsonl" | grep -q '"/World/Room12/Platforms/BatSide/Bat.active":null,"frame":900,"pref.int.Achievement1":1' \
    || fail "the shooting bat did not die: $(tail -n 1 "$work/bats.jsonl")"
  ;;
world_sniper)
  # With the hero in room 33 the crosshair appears and a shot knocks the hero within 15 s; the panic
  # zone stores "Panic" 1, and after a restart the sheep stays away even with the hero in its rooms.
  sheep=/World/Room34/Platforms/WaterSheep
  world_run --headless --scene world --frames 810 --dt 0.02 --ads never --data-dir "$work/fire" \
    --input "$src/tests/scenarios/world_sniper_room33.script" \
    --watch "$sheep/CrossHair.active,/Player:Movement.isHitted" --trace "$work/fire.jsonl" >/dev/null || fail "fire: exited $?"
  sed -n '60,$p' "$work/fire.jsonl" | grep -c "\"$sheep/CrossHair.active\":true" >/dev/null || fail "no crosshair in room 33"
  sed -n '60,$p' "$work/fire.jsonl" | grep -c '"/Player:Movement.isHitted":true' >/dev/null || fail "no shot knocked the hero within 15 s"
  world_run --headless --scene world --frames 300 --dt 0.02 --ads never --data-dir "$work/panic" \
    --input "$src/tests/scenarios/world_sniper_panic.script" \
    --watch "$sheep.active,pref.int.Panic,pref.int.Achievement8" --trace "$work/panic.jsonl" >/dev/null || fail "panic: exited $?"
  tail -n 1 "$work/panic.jsonl" | grep -q '"pref.int.Achievement8":1,"pref.int.Panic":1' || fail "no panic: $(tail -n 1 "$work/panic.jsonl")"
  tail -n 1 "$work/panic.jsonl" | grep -q "\"$sheep.active\":false" || fail "the sheep did not leave"
  printf '3 set /Player.position -1.65 466.5\n' > "$work/back.script"
  world_run --headless --scene world --frames 100 --dt 0.02 --ads never --data-dir "$work/panic" --input "$work/back.script" \
    --watch "$sheep.active,/Player.position" --trace "$work/restart.jsonl" >/dev/null || fail "restart: exited $?"
  grep -q "\"$sheep.active\":true" "$work/restart.jsonl" && fail "the sheep came back after a restart"
  tail -n 1 "$work/restart.jsonl" | grep -q '"/Player.position":\[-1.6[0-9]*,465' || fail "the hero is not in room 33: $(tail -n 1 "$work/restart.jsonl")"
  ;;
world_clouds)
  # Room 6's clouds drift right, wait behind the right border and come back from behind the left one;
  # they stand still while their room is switched off and go on from there. Room 1's mist band slides
  # and jumps back by one pattern period, its ends behind the borders.
  cloud=/World/Room6/Platforms/Clouds_Village/Puff1 mist=/World/Room1/Platforms/Mist_Forest/Band
  world_run --headless --scene world --frames 1800 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$src/tests/scenarios/world_clouds.script" \
    --watch "$cloud.position,$cloud:Clouds.waitTime,$cloud.active,$mist.position,/World/Room1/Platforms.active" \
    --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  python3 - "$work/t.jsonl" "$cloud" "$mist" <<'PY' || fail "see above"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])]
cloud, mist = sys.argv[2], sys.argv[3]
x = [r[cloud + ".position"][0] for r in rows]
y = [r[cloud + ".position"][1] for r in rows]
wait = [r[cloud + ":Clouds.waitTime"] for r in rows]
def bad(why):
    print(why)
    sys.exit(1)
if not x[299] - x[10] > 1.5:
    bad(f"the cloud did not drift: x {x[10]:.2f} at frame 11, {x[299]:.2f} at frame 300")
if max(x[305:599]) - min(x[305:599]) > 1e-4:
    bad(f"the cloud moved while its room was off: x {min(x[305:599]):.3f}..{max(x[305:599]):.3f}")
back = next((i for i in range(606, len(x)) if x[i] < x[i - 1] - 20), None)  # the jump back
if back is None or x[back] > -14:
    bad(f"the cloud never came back from behind the left border (x ends at {x[-1]:.2f})")
stay = 0
while stay < back and x[back - 1 - stay] > 14.349:
    stay += 1
if stay < 350 or max(wait[back - stay:back]) - min(wait[back - stay:back]) < 6:  # its 8 s wait
    bad(f"the cloud waited {stay} frames behind the right border before coming back")
if not (x[-1] > x[back] + 0.5 and max(y) - min(y) < 1e-4):
    bad(f"the cloud did not drift on level after coming back: x {x[back]:.2f} -> {x[-1]:.2f}, y {min(y)}..{max(y)}")
on = [r for r in rows if r["/World/Room1/Platforms.active"]]
mx = [r[mist + ".position"][0] for r in on]
jumps = sum(1 for a, b in zip(mx, mx[1:]) if b < a - 0.5)
if jumps < 2 or min(mx) < -12.01 or max(mx) > -10.99:
    bad(f"the mist band: {jumps} jumps back, x {min(mx):.3f}..{max(mx):.3f}")
PY
  ;;
world_ravens_ghost)
  # The forest's ravens take off as the hero lands by them and are gone 3 s later; room 23's ghost
  # drifts, fading out (and harmless) at each target and showing again.
  flock=/World/Room4/Platforms/Ravens_Forest/Flock ghost=/World/Room23/Platforms/Ghost/Haunt/Spirit
  world_run --headless --scene world --frames 1500 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$src/tests/scenarios/world_ravens_ghost.script" \
    --watch "$flock:RavensTrigger.fly,$flock.active,$ghost:GhostMoving.fade,$ghost.position" --trace "$work/t.jsonl" >/dev/null || fail "exited $?"
  first=$(grep -n "\"$flock:RavensTrigger.fly\":true" "$work/t.jsonl" | head -n 1 | cut -d: -f1)
  gone=$(grep -n "\"$flock.active\":null" "$work/t.jsonl" | head -n 1 | cut -d: -f1)
  [ -n "$first" ] && [ "$first" -lt 20 ] || fail "the ravens did not take off"
  [ -n "$gone" ] && [ $((gone - first)) -ge 149 ] && [ $((gone - first)) -le 151 ] || fail "the ravens went after $((gone - first)) frames, not 150"
  sed -n '300,$p' "$work/t.jsonl" | grep -c "\"$ghost:GhostMoving.fade\":true" >/dev/null || fail "the ghost never faded"
  tail -n 1 "$work/t.jsonl" | grep -q "\"$ghost:GhostMoving.fade\":" || fail "the ghost is gone"
  ;;
world_village_caption)
  # The area captions in the world: the forest's at the start, the village's on entering room 6,
  # once per load (not again on coming back), in English and Russian.
  for lang in en ru; do
    world_run --headless --scene world --lang $lang --frames 800 --dt 0.02 --ads never --data-dir "$work/$lang" \
      --input "$src/tests/scenarios/world_village_caption.script" \
      --watch /Canvas/LevelCaption/Box.active,/Canvas/LevelCaption/Box/Text:Text.text,/Player.position \
      --trace "$work/$lang.jsonl" >/dev/null || fail "$lang: exited $?"
  done
  python3 - "$work" <<'PY' || fail "see the line above"
import json, sys
want = {"en": ["Mossy Wood", "Hillside Village"], "ru": ["Мшистый лес", "Деревня на склоне"]}
for lang, names in want.items():
    shown, was = [], False
    for line in open(f"{sys.argv[1]}/{lang}.jsonl", encoding="utf-8"):
        f = json.loads(line)
        now = f["/Canvas/LevelCaption/Box.active"]
        if now and not was:
            shown.append((f["frame"], f["/Canvas/LevelCaption/Box/Text:Text.text"]))
        was = now
    if [t for _, t in shown] != names:
        sys.exit(f"{lang}: captions shown {shown}, expected {names} once each")
    if not 250 <= shown[1][0] <= 260:
        sys.exit(f"{lang}: the village caption came at frame {shown[1][0]}, not on entering room 6 (frame 250)")
PY
  ;;
world_pause_clock)
  # The pause panel's clock reads what the HUD's reads, in the framed layout (4:3, the frame in the
  # bars) and in the full-screen one (16:9), 5 s into a climb and after the pause.
  printf '260 press /Canvas/PauseButton\n261 unpress /Canvas/PauseButton\n' > "$work/pause.script"
  for size in 960x720 1280x720; do
    world_run --headless --scene world --window $size --frames 300 --dt 0.02 --ads never --data-dir "$work/$size" \
      --input "$work/pause.script" --watch "/Canvas/Clock:Text.text,/Canvas/PausePanel/MainPanel/ClockPause:Text.text,/Canvas/PausePanel.active,/HudBand.active" \
      --trace "$work/$size.jsonl" >/dev/null || fail "$size: exited $?"
    last=$(tail -n 1 "$work/$size.jsonl")
    echo "$last" | grep -q '"/Canvas/Clock:Text.text":"0:05","/Canvas/PausePanel.active":true,"/Canvas/PausePanel/MainPanel/ClockPause:Text.text":"0:05"' \
      || fail "$size: the clocks differ: $last"
  done
  tail -n 1 "$work/960x720.jsonl" | grep -q '"/HudBand.active":false' || fail "960x720 is not framed"
  tail -n 1 "$work/1280x720.jsonl" | grep -q '"/HudBand.active":true' || fail "1280x720 is not full screen"
  ;;
world_rescues)
  # Each rescue in the world sets its key and its achievement, and the next start shows the rescued
  # state: the ice block gone and the companion there, the dropped cage and the freed companion, the
  # stranger at work, the mage at home; the visitor comes only with all six crystals.
  play() { # script, data folder, frames, watch, trace
    world_run --headless --scene world --frames "$3" --dt 0.02 --ads never --data-dir "$work/$2" \
      --input "$1" --watch "$4" --trace "$work/$2-$5" >/dev/null || fail "$2-$5: exited $?"
  }
  restart() { # data folder, watch
    world_run --headless --scene world --frames 3 --dt 0.02 --ads never --data-dir "$work/$1" \
      --watch "$2" --trace "$work/$1-restart.jsonl" >/dev/null || fail "$1 restart: exited $?"
  }
  # value FILE LINE KEY: the watched value on a trace line ("last" for the last one), as JSON with
  # numbers to two decimals.
  value() {
    python3 -c 'import json,sys
lines=open(sys.argv[1]).read().splitlines()
line=lines[-1] if sys.argv[2]=="last" else lines[int(sys.argv[2])-1]
r=lambda v: [r(x) for x in v] if isinstance(v,list) else round(v,2)+0.0 if isinstance(v,float) else v
print(json.dumps(r(json.loads(line).get(sys.argv[3]))))' "$@"
  }
  expect() { # FILE LINE KEY WANT
    got=$(value "$1" "$2" "$3"); [ "$got" = "$4" ] || fail "$(basename "$1") line $2: $3 is $got, expected $4"
  }
  sc=$src/tests/scenarios
  r28=/World/Room28/Platforms
  play "$sc/world_rescue_ice.script" ice 800 \
    "$r28/RezzettaIceBlock.active,$r28/RezzettaIceBlock.position,$r28/Rezzetta.active,pref.int.RezzettaFree,pref.int.Achievement5,pref.int.RezettaCompleted" run.jsonl
  expect "$work/ice-run.jsonl" 140 pref.int.RezzettaFree 0
  expect "$work/ice-run.jsonl" 140 "$r28/RezzettaIceBlock.position" "[-7.15, 399.48, 0.0]"
  expect "$work/ice-run.jsonl" last pref.int.RezzettaFree 1
  expect "$work/ice-run.jsonl" last pref.int.Achievement5 1
  expect "$work/ice-run.jsonl" last pref.int.RezettaCompleted 1
  restart ice "$r28/RezzettaIceBlock.active,$r28/Rezzetta.active"
  expect "$work/ice-restart.jsonl" last "$r28/RezzettaIceBlock.active" false
  expect "$work/ice-restart.jsonl" last "$r28/Rezzetta.active" true

  r21=/World/Room21/Platforms r22=/World/Room22/Platforms
  play "$sc/world_rescue_lever.script" lever 300 "$r21/LevelArm/Arm.position,$r21/AstralCage/Cage.position" run.jsonl
  arm=$(value "$work/lever-run.jsonl" last "$r21/LevelArm/Arm.position")
  cage=$(value "$work/lever-run.jsonl" last "$r21/AstralCage/Cage.position")
  python3 -c "import sys;a,c=$arm,$cage;sys.exit(0 if 300.48-a[1]>0.9 and c[1]-301.58>2 else 1)" \
    || fail "the arm did not carry the hero down or the cage did not climb: arm $arm, cage $cage"
  play "$sc/world_rescue_broken_lever.script" broken 200 "pref.int.AstralFree,pref.int.Achievement2" run.jsonl
  expect "$work/broken-run.jsonl" last pref.int.AstralFree 1
  expect "$work/broken-run.jsonl" last pref.int.Achievement2 1
  restart broken "$r21/AstralCage/Cage.active,$r21/AstralCage/Dropped.active,$r22/Astral.active"
  expect "$work/broken-restart.jsonl" last "$r21/AstralCage/Cage.active" false
  expect "$work/broken-restart.jsonl" last "$r21/AstralCage/Dropped.active" true
  expect "$work/broken-restart.jsonl" last "$r22/Astral.active" true

  r8=/World/Room8/Platforms r10=/World/Room10/Platforms
  play "$sc/world_rescue_stranger.script" stranger 150 "$r8/StrangerStuck.active,pref.int.StrangerisFree,pref.int.Achievement3" run.jsonl
  expect "$work/stranger-run.jsonl" last pref.int.StrangerisFree 1
  expect "$work/stranger-run.jsonl" last pref.int.Achievement3 1
  expect "$work/stranger-run.jsonl" last "$r8/StrangerStuck.active" false
  restart stranger "$r8/StrangerStuck.active,$r10/WorkingStranger/Stranger.active,$r10/WorkingStranger/Planks.active"
  expect "$work/stranger-restart.jsonl" last "$r8/StrangerStuck.active" false
  expect "$work/stranger-restart.jsonl" last "$r10/WorkingStranger/Stranger.active" true
  expect "$work/stranger-restart.jsonl" last "$r10/WorkingStranger/Planks.active" true

  # The death screen's reset reloads the world in the same run: the key holds there too.
  play "$sc/world_rescue_stranger_reset.script" reset 300 "$r8/StrangerStuck.active,$r10/WorkingStranger/Stranger.active" run.jsonl
  expect "$work/reset-run.jsonl" 99 "$r10/WorkingStranger/Stranger.active" false
  expect "$work/reset-run.jsonl" last "$r8/StrangerStuck.active" false
  expect "$work/reset-run.jsonl" last "$r10/WorkingStranger/Stranger.active" true

  r7=/World/Room7/Platforms r9=/World/Room9/Platforms
  play "$sc/world_rescue_mage.script" mage 500 "$r9/GoldenFlower.active,pref.int.MageFlower,pref.int.Achievement6" run.jsonl
  expect "$work/mage-run.jsonl" 20 pref.int.MageFlower 1
  expect "$work/mage-run.jsonl" last pref.int.MageFlower 2
  expect "$work/mage-run.jsonl" last pref.int.Achievement6 1
  expect "$work/mage-run.jsonl" last "$r9/GoldenFlower.active" false
  restart mage "$r9/GoldenFlower.active,$r7/MageHouse/Mage.active,$r7/MageHouse/Flower.active"
  expect "$work/mage-restart.jsonl" last "$r9/GoldenFlower.active" false
  expect "$work/mage-restart.jsonl" last "$r7/MageHouse/Mage.active" true
  expect "$work/mage-restart.jsonl" last "$r7/MageHouse/Flower.active" true

  r37=/World/Room37/Platforms
  for n in 5 6; do
    { for i in $(seq 1 "$n"); do echo "1 pref.int Crystal_$i 1"; done; cat "$sc/world_rescue_visitor.script"; } > "$work/visitor$n.script"
    play "$work/visitor$n.script" visitor$n 60 "$r37/Impetta.active,$r37/ImpettaShow/NoCrystals.active,pref.int.ImpettaCompleted" run.jsonl
  done
  expect "$work/visitor5-run.jsonl" last "$r37/Impetta.active" false
  expect "$work/visitor5-run.jsonl" last "$r37/ImpettaShow/NoCrystals.active" true
  expect "$work/visitor6-run.jsonl" last "$r37/Impetta.active" true
  expect "$work/visitor6-run.jsonl" last "$r37/ImpettaShow/NoCrystals.active" false
  # She talks once she is there, and only then.
  expect "$work/visitor5-run.jsonl" last pref.int.ImpettaCompleted 0
  expect "$work/visitor6-run.jsonl" last pref.int.ImpettaCompleted 1
  ;;
world_props)
  # Room 9: the hero rides the moving plank from one marker to the other and back without sliding off;
  # room 17: a breaking plank drops the hero within 1 s of the landing; room 14: the waterfall pushes a
  # falling hero down faster than the same drop beside it.
  prop() { # script, frames, watch, trace
    world_run --headless --scene world --frames "$2" --dt 0.02 --ads never --data-dir "$work/${4%.jsonl}" \
      --input "$src/tests/scenarios/$1" --watch "$3" --trace "$work/$4" >/dev/null || fail "$4: exited $?"
  }
  plank=/World/Room9/Platforms/MovingPlatform_Village/Plank
  prop world_ride_plank.script 620 "/Player.position,$plank.position" ride.jsonl
  python3 - "$work/ride.jsonl" "$plank.position" <<'PY' || fail "the ride: see above"
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1])][40:]  # landed by frame 40
hero = [r["/Player.position"] for r in rows]
plank = [r[sys.argv[2]] for r in rows]
dx = [h[0] - p[0] for h, p in zip(hero, plank)]
dy = [h[1] - p[1] for h, p in zip(hero, plank)]
xs = [p[0] for p in plank]
ok = max(dx) - min(dx) < 0.05 and max(dy) - min(dy) < 0.05 and 0.2 < dy[0] < 0.45
end = next((i for i, x in enumerate(xs) if x < 1.7), None)  # at the end marker
back = end is not None and max(xs[end:]) > 3.8               # and back at the first
if not (ok and back):
    print(f"hero off the plank by x {min(dx):.3f}..{max(dx):.3f}, y {min(dy):.3f}..{max(dy):.3f}; plank x {min(xs):.2f}..{max(xs):.2f}")
sys.exit(0 if ok else 1)
PY
  prop world_breaking_plank.script 120 "/Player.position" plank.jsonl
  python3 - "$work/plank.jsonl" <<'PY' || fail "the breaking plank: see above"
import json, sys
ys = [json.loads(l)["/Player.position"][1] for l in open(sys.argv[1])]
landed = next((i for i in range(3, len(ys)) if abs(ys[i] - 239.98) < 0.02), None)
dropped = next((i for i in range(landed or 0, len(ys)) if ys[i] < 239.96), None) if landed else None  # giving way
if landed is None or dropped is None or dropped - landed > 50 or ys[-1] > 238:  # and falls through
    print(f"landed at frame {landed}, dropped at frame {dropped}")
    sys.exit(1)
PY
  prop world_waterfall_in.script 25 "/Player.position" fall_in.jsonl
  prop world_waterfall_out.script 25 "/Player.position" fall_out.jsonl
  fell() { tail -n 1 "$work/$1" | sed -n 's|.*"/Player.position":\[[^,]*,\([-0-9.e]*\),.*|\1|p'; }
  awk -v a="$(fell fall_in.jsonl)" -v b="$(fell fall_out.jsonl)" 'BEGIN { exit !(203 - a > (203 - b) * 1.3) }' ||
    fail "the waterfall did not push the hero down: $(fell fall_in.jsonl) in it, $(fell fall_out.jsonl) beside it"
  ;;
testworld_climb_twice)
  # The test world climbed twice, the second time 3 s faster (the same climb, started at once): the
  # second run's splits show ahead in green, its ghost replaces the first's, and the recorded input
  # of the second run replays to the same trace. The climb ends by completing the run from the
  # script (the test world has no boss).
  climb=$fx/rooms_testworld_climb.script
  start='1 pref.float posX -5
1 pref.float posY 1'
  { printf '%s\n' "$start"; awk '!/^#/ && NF { print $1 + 150, $2, $3 }' "$climb"
    printf '6900 call /LevelManager:LevelManager.LevelCompleted\n7500 press /Canvas/FinalStats/PlayAgainButton\n7501 unpress /Canvas/FinalStats/PlayAgainButton\n'
  } > "$work/first.script"
  { printf '%s\n' "$start"; cat "$climb"; printf '6750 call /LevelManager:LevelManager.LevelCompleted\n'; } > "$work/second.script"
  rows=/Canvas/FinalStats/SplitsPanel/Diff0:Text,/Canvas/FinalStats/SplitsPanel/Diff2:Text
  watch="/Player.position,/Canvas/FinalStats.active,${rows//:Text/:Text.text},${rows//:Text/:Text.color},pref.float.BestEnd,pref.float.RecordSec"
  "$game" --headless --scene testworld --frames 7550 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$work/first.script" --watch "$watch" --trace "$work/t1.jsonl" >/dev/null || fail "first climb exited $?"
  [ -f "$work/d/ghost.bin" ] || fail "the first finished run left no ghost"
  cp "$work/d/ghost.bin" "$work/first-ghost.bin"
  first=$(sed -n 's/.*"pref.float.BestEnd":\([0-9.]*\).*/\1/p' "$work/t1.jsonl" | tail -n 1)
  "$game" --headless --scene testworld --frames 7300 --dt 0.02 --ads never --data-dir "$work/d" \
    --input "$work/second.script" --record "$work/second.replay" --watch "$watch" --trace "$work/t2.jsonl" >/dev/null \
    || fail "second climb exited $?"
  last=$(tail -n 1 "$work/t2.jsonl")
  printf '%s' "$last" | grep -q '"/Canvas/FinalStats.active":true' || fail "no final statistics: $last"
  green='\[0.48627451062202454,0.9490196108818054,0.47843137383461,1.0\]'
  printf '%s' "$last" | grep -q "\"/Canvas/FinalStats/SplitsPanel/Diff0:Text.color\":$green" || fail "the first zone is not green: $last"
  printf '%s' "$last" | grep -q "\"/Canvas/FinalStats/SplitsPanel/Diff2:Text.color\":$green" || fail "the finish is not green: $last"
  printf '%s' "$last" | grep -q '"/Canvas/FinalStats/SplitsPanel/Diff2:Text.text":"-0:0[23]\.[0-9]"' || fail "the finish is not about 2 s ahead: $last"
  second=$(printf '%s' "$last" | sed -n 's/.*"pref.float.BestEnd":\([0-9.]*\).*/\1/p')
  awk -v a="$second" -v b="$first" 'BEGIN { exit !(a < b - 2) }' || fail "the best splits did not move to the faster run ($first, then $second)"
  cmp -s "$work/first-ghost.bin" "$work/d/ghost.bin" && fail "the faster run's ghost did not replace the first's"
  "$game" --headless --replay "$work/second.replay" --watch "$watch" --trace "$work/t3.jsonl" >/dev/null || fail "the replay exited $?"
  cmp -s "$work/t2.jsonl" "$work/t3.jsonl" || fail "the replay's trace differs from the recorded run's"
  ;;
replay_errors)
  # A bad speed, a bad combination and a damaged recording: one line and exit status 2; the data
  # folder of a replay is never the player's.
  check() { # expected status, then arguments
    want=$1; shift
    out=$("$game" "$@" 2>&1); got=$?
    [ "$got" -eq "$want" ] || fail "'$*' exited $got, expected $want: $out"
    [ "$(printf '%s\n' "$out" | grep -c .)" -le 1 ] || fail "'$*' printed more than one line: $out"
  }
  printf '1 hold Right\n40 release Right\n' > "$work/walk.script"
  "$game" --headless --scene testworld --frames 60 --dt 0.02 --ads never --data-dir "$work/d" --input "$work/walk.script" \
    --record "$work/walk.replay" >/dev/null || fail "recording exited $?"
  check 2 --headless --replay "$work/walk.replay" --speed 9
  check 2 --headless --replay "$work/walk.replay" --speed fast
  check 2 --headless --scene testworld --speed 2
  check 2 --headless --replay "$work/walk.replay" --input "$work/walk.script"
  check 2 --headless --replay "$work/nothing.replay"
  head -n 12 "$work/walk.replay" > "$work/cut.replay"
  check 2 --headless --replay "$work/cut.replay"
  sed 's/^1 dt 0.02$/1 dt zero/' "$work/walk.replay" > "$work/bad.replay"
  check 2 --headless --replay "$work/bad.replay"
  sed 's/^version 1$/version 7/' "$work/walk.replay" > "$work/version.replay"
  check 2 --headless --replay "$work/version.replay"
  # The header as the replay trusts it: a language --lang refuses, a scene other than where it was made.
  sed 's/^lang -$/lang ..\/..\/x/' "$work/walk.replay" > "$work/lang.replay"
  check 2 --headless --replay "$work/lang.replay"
  sed 's/^scene testworld$/scene testroom/' "$work/walk.replay" > "$work/scene.replay"
  check 2 --headless --replay "$work/scene.replay"
  # Killed while recording: an older recording at the path stays whole, and the part written so far
  # replays up to its last whole frame with one line saying so.
  cp "$work/walk.replay" "$work/kept.replay"
  "$game" --headless --scene testworld --frames 100000000 --dt 0.02 --ads never --data-dir "$work/k" \
    --record "$work/kept.replay" >/dev/null 2>&1 &
  writer=$!
  for _ in $(seq 50); do [ -s "$work/kept.replay.part" ] && grep -q ' done$' "$work/kept.replay.part" && break; sleep 0.1; done
  sleep 0.3
  kill -KILL "$writer"; wait "$writer" 2>/dev/null
  cmp -s "$work/kept.replay" "$work/walk.replay" || fail "recording destroyed the older recording at its path"
  out=$("$game" --headless --replay "$work/kept.replay.part" 2>&1 >/dev/null) || fail "a cut-short recording exited $?: $out"
  printf '%s\n' "$out" | grep -q 'cut short.*plays up to frame [0-9]' || fail "no line says where it ends: $out"
  [ "$(printf '%s\n' "$out" | grep -c -i 'recording')" -eq 1 ] || fail "more than one line for a cut-short recording: $out"
  cp "$work/d/progress.json" "$work/before.json"
  "$game" --headless --replay "$work/walk.replay" --speed 8 >/dev/null 2>&1 || fail "a good replay exited $?"
  cmp -s "$work/d/progress.json" "$work/before.json" || fail "the replay touched the recorded folder's progress"
  ;;
big_scenes)
  # A scene past a million objects is refused in one line (status 3), and a quit signal during a long
  # load ends the run at once with status 0, the progress saved as at any quit.
  python3 -c "import sys; sys.stdout.write('{\"version\":1,\"objects\":[' + '{},' * 1000000 + '{}]}')" > "$work/big.json"
  out=$("$game" --headless --frames 1 --data-dir "$work/d" --scene "$work/big.json" 2>&1); got=$?
  [ "$got" -eq 3 ] || fail "a scene of 1000001 objects exited $got: $out"
  [ "$(printf '%s\n' "$out" | grep -c .)" -eq 1 ] && printf '%s\n' "$out" | grep -q 'more than 1000000 objects' ||
    fail "expected one line about the size: $out"
  mkdir -p "$work/q"
  printf '{"version": 1, "ints": {"Fail": 5}, "floats": {}}\n' > "$work/q/progress.json"
  # Four times as large, so that reading it outlasts the wait below on a fast machine too.
  python3 -c "import sys; sys.stdout.write('{\"version\":1,\"objects\":[' + '{},' * 4000000 + '{}]}')" > "$work/bigger.json"
  "$game" --headless --data-dir "$work/q" --scene "$work/bigger.json" >"$work/quit.log" 2>&1 &
  pid=$!
  # Wait until the scene is being read (the process has grown past 100 MB: the signal handler is set
  # long before), so the signal lands during the load however busy the machine is.
  for _ in $(seq 200); do
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null || echo 0)
    [ "${rss:-0}" -ge 100000 ] && break
    sleep 0.05
  done
  kill -TERM "$pid"
  wait "$pid"; got=$?
  [ "$got" -eq 0 ] || fail "a quit during the load exited $got: $(cat "$work/quit.log")"
  ! grep -q 'more than 1000000 objects' "$work/quit.log" || fail "the load ran to its end despite the signal"
  grep -q '"Fail": 5' "$work/q/progress.json" || fail "the progress was lost: $(cat "$work/q/progress.json")"
  ;;
*) fail "unknown scenario" ;;
esac
echo "scenario $name: ok"
