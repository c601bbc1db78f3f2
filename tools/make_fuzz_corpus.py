#!/usr/bin/env python3
"""Writes the seed corpus and the dictionary of every fuzz target (fuzz/*.cpp): shipped files from
data/ where the target reads a kind of file the game ships, a few hand-made inputs where it reads
something else (scripts, request bodies, store operations).

    tools/make_fuzz_corpus.py OUT [TARGET...]     (default: every target)

Writes OUT/<target>/ (one file per seed) and OUT/<target>.dict (libFuzzer's dictionary format:
the JSON tokens, and every member name of the seeds). scripts/fuzz runs it into a scratch folder
before each run, so the seeds follow the data and a run never grows anything in the checkout.
"""

import json
import os
import struct
import sys

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(TOP, "data")

# Large files make slow seeds (the mission scenes are 40-150 KB); the fuzzer grows small ones.
MAX_SEED = 16 * 1024

JSON_TOKENS = ["{", "}", "[", "]", ":", ",", '""', '"\\u0000"', '"\\ud800"', "true", "false", "null", "-0", "1e400",
               "-1e400", "2147483648", "-2147483649", "18446744073709551616", "0.5", '"0x"', '"0xFFFFFFFF"']

# Folders of data/ whose JSON files are not object templates.
NOT_TEMPLATES = ("Scenes", "Tips", "WeaponDescription", "Config", "Data", os.path.join("Kit", "Items"), "Backend")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def data_files(folder, suffixes=(".json",)):
    root = os.path.join(DATA, folder)
    out = []
    for dirpath, _, names in os.walk(root):
        for name in sorted(names):
            path = os.path.join(dirpath, name)
            if name.endswith(suffixes) and os.path.getsize(path) <= MAX_SEED:
                out.append(path)
    return sorted(out)


def templates():
    out = []
    for path in data_files(""):
        rel = os.path.relpath(path, DATA)
        if os.path.dirname(rel) and not rel.startswith(tuple(f + os.sep for f in NOT_TEMPLATES)):
            out.append(path)
    return out


def keys_of(blob):
    """Every member name in a JSON text (nothing for text that is no JSON)."""
    found = set()

    def walk(node):
        if isinstance(node, dict):
            for k, v in node.items():
                found.add(k)
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)
        elif isinstance(node, str) and node[:1] in "{[":
            walk(parse(node.encode()))

    # A seed whose first byte picks a table is JSON from its second byte on.
    walk(parse(blob) if parse(blob) is not None else parse(blob[1:]))
    return found


def parse(blob):
    try:
        return json.loads(blob.decode("utf-8"))
    except (UnicodeDecodeError, ValueError):
        return None


def pick(prefix):
    """Seeds whose first byte picks a table or a list."""
    return lambda blob: bytes([prefix]) + blob


def prefs_seed(ops):
    out = b""
    for op, key, value in ops:
        out += bytes([op, len(key)]) + key
        if op == 0:
            out += struct.pack("<i", value)
        elif op == 1:
            out += struct.pack("<f", value)
        elif op == 2:
            out += bytes([len(value)]) + value
    return out


def cloud_record(**changes):
    record = {"SavedDataVersion": 3, "Weapon": "111000000000", "PlayerMoney": 1500, "PlayerMapLevel": [5, 1, 1, 1],
              "MapIsUnlocked": [1, 0, 0, 0], "HeadshotNum": 4, "KillNum": 12, "HeadIndex": 2,
              "IsNeedDownLoadLeaderboard": 0, "Grenade": 3}
    record.update(changes)
    return json.dumps(record).encode()


SCRIPTS = [
    "until scene Start 5\nexpect scene \"Start\"\nprint windows\n",
    "tap Button_SignIn\nuntil window SignInPlane 2\ntap Day1\nprint pref SignInTotalDays\nkey back\n",
    "tap Button_Map\nwait 0.2\ntap ChooseMapBtn2\nexpect text Level1/Text_Level ~ \"^2-[0-9]+$\"\n",
    "set pref PlayerMoney int 500\nexpect pref PlayerMoney \"500\"\nset pref Name string \"a \\\"b\\\" \\\\ c\"\n",
    "print mission\nprint audio\nprint notifications\nprint opened\nprint time\nprint backend\nprint ads\n",
    "pause\nresume\nclock +3600\nclock 2026-01-02T03:04:05\nads rewarded available\nads rewarded next close\n",
    "tap @\"Settings\"\ndrag Slider_Sensitivity 10 0\nslide Slider_Music 0.5\nhold Button_Fire 0.1\nrelease Button_Fire\n",
    "type InputField_Name \"Player 1\"\nbot on head\nstep 3\nbot off\nlog off\nexpect visible Button_Map \"true\"\n",
    "until text Text_Money \"0\" 1\nuntil hidden Loading 1\nuntil state Gaming 1\nuntil backend logged 1\n",
    "# a comment\n\n   step\nexpect interactable Button_Map \"true\" # trailing\n",
]

# Patterns of `expect ... ~` as scripts write them, and some that make a matcher work hard.
PATTERN_SCRIPTS = [
    "expect text Level1/Text_Level ~ \"^2-[0-9]+$\"\n",
    "expect scene ~ \"(?<=St)art|^(?!Game)\\\\w+\"\nexpect pref Money ~ \"[^]*\\\\u0041{2,5}\"\n",
    "expect windows ~ \"(a+)+$\"\nexpect text aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab ~ \"(a|aa)*c\"\n",
    "expect text x ~ \"((((((((((x))))))))))\\\\10\"\nexpect time ~ \"^[0-9]+\\\\.[0-9]{1,3}$\"\n",
    "print 1e400\nprint 0.1 3.4028235e38 -0 1e-45 nan\nexpect audio ~ \"[\"\n",
]

BACKEND = [
    (0, {"customId": "device-1", "create": True}),
    (0, {"customId": "device-2"}),
    (1, {"displayName": "Sniper 7"}),
    (2, {"statistics": [{"name": "GlobalKillLeaderboard_MaxNum", "value": 12},
                        {"name": "GlobalHeadShotLeaderboard_MaxNum", "value": 3}]}),
    (3, {"key": "CSPlayerData", "value": cloud_record().decode(), "permission": "public"}),
    (3, {"key": "Other.key-1", "value": ""}),
]


def targets():
    weapons = [read(p) for p in data_files("Data")]
    items = [read(p) for p in data_files(os.path.join("Kit", "Items"))]
    promotion = [read(os.path.join(DATA, n)) for n in ("CommmonPromotionLocalJson.txt", "HighlyPromotionLocalJson.txt")]
    promotion += [read(p) for p in data_files(os.path.join("Backend", "TitleData"), (".txt",))]
    return {
        "scene": [read(p) for p in data_files("Scenes")],
        "template": [read(p) for p in templates()],
        "text_table": [pick(0)(read(p)) for p in data_files("WeaponDescription")] +
                      [pick(1)(read(p)) for p in data_files("Tips")],
        "weapon_record": weapons,
        "item_definition": items,
        "driver_script": [s.encode() for s in SCRIPTS],
        "driver_parse": [s.encode() for s in SCRIPTS + PATTERN_SCRIPTS],
        "preference_store": [
            prefs_seed([(0, b"PlayerMoney", 100), (1, b"Sensitivity", 0.5), (2, b"weapon", b"1110000")]),
            prefs_seed([(2, b"", b""), (2, b"k\x00ey", b"v\x00\xff"), (3, b"k\x00ey", None), (1, b"nan", float("nan"))]),
            prefs_seed([(0, b"a", -1), (2, b"a", b"text now"), (4, b"", None), (0, b"a", 7)]),
        ],
        "cloud_record": [cloud_record(), cloud_record(PlayerMapLevel=[40, 40, 40, 40]), cloud_record(HeadIndex=-1),
                         cloud_record(Weapon="1"), b"{}"],
        "promotion_list": [pick(0)(promotion[0]), pick(1)(promotion[1])] + [pick(i % 2)(p) for i, p in
                                                                            enumerate(promotion[2:])],
        "backend_request": [bytes([route]) + json.dumps(body).encode() for route, body in BACKEND] +
                           [bytes([4]) + b"CommmonPromotion,HighlyPromotion", bytes([5]) + b"10"],
    }


DRIVER_WORDS = ["step", "wait", "until", "tap", "drag", "hold", "release", "slide", "type", "key", "back", "pause",
                "resume", "clock", "set", "pref", "int", "float", "string", "bot", "on", "off", "head", "body", "miss",
                "ads", "rewarded", "banner", "interstitial", "available", "unavailable", "next", "reward", "close",
                "fail", "print", "expect", "~", "log", "quit", "scene", "text", "visible", "hidden", "interactable",
                "windows", "mission", "audio", "notifications", "opened", "time", "backend", "logged", "window",
                "state", "\"", "\\\"", "\\\\", "#", "@", "/", "\n"]

REGEX_TOKENS = ["(?=", "(?!", "(?<=", "(?<!", "(?:", "(?<n>", "\\k<n>", "\\1", "[^]", "[^", "]", "\\u", "\\x",
                "\\d", "\\w", "\\s", "\\b", "*", "+", "?", "*?", "{2,}", "{0,9}", "|", "^", "$", ".", "(", ")",
                "\\p{L}", "(*", "(?R)", "(?1)", "\\Q", "\\E"]

# The resource paths a target writes its input to, so that an input may name itself.
OWN_PATHS = {"template": ["FuzzInput/Template"], "item_definition": ["FuzzItem", "Kit/Items/FuzzItem"]}


def dictionary(name, seeds):
    if name == "driver_script":
        tokens = DRIVER_WORDS
    elif name == "driver_parse":
        tokens = DRIVER_WORDS + REGEX_TOKENS
    elif name == "preference_store":
        return None
    else:
        keys = set()
        for seed in seeds:
            keys |= keys_of(seed)
        tokens = JSON_TOKENS + ['"%s"' % k for k in sorted(keys) + OWN_PATHS.get(name, [])]
    # libFuzzer's escapes: \\, \" and \xNN.
    return "".join('"%s"\n' % t.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\x0A") for t in tokens)


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    out = argv[1]
    all_targets = targets()
    wanted = argv[2:] or sorted(all_targets)
    for name in wanted:
        if name not in all_targets:
            sys.exit("make_fuzz_corpus: no target %r (targets: %s)" % (name, " ".join(sorted(all_targets))))
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        for i, seed in enumerate(all_targets[name]):
            with open(os.path.join(folder, "seed-%03d" % i), "wb") as f:
                f.write(seed)
        text = dictionary(name, all_targets[name])
        if text:
            with open(os.path.join(out, name + ".dict"), "w") as f:
                f.write(text)


if __name__ == "__main__":
    main(sys.argv)
