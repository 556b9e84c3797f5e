#!/usr/bin/env python3
"""Writes the seed corpus of every reader to tests/fixtures/fuzz-corpus/<reader>/.

Each reader gets a few well-formed files ("value-...", which must be read) and the same
families of damage ("error-...", which must be refused): nesting far deeper than any file
we write, numbers and sizes beyond every range, text that is not UTF-8, truncation, wrong
types, and bytes that are not JSON at all. The regular test run replays them all; the
fuzzers start from them.
"""
import json
import pathlib
import shutil

ROOT = pathlib.Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "fuzz-corpus"
DATE = "2026-05-22T12:00:00Z"
UUID_A = "AAAAAAAA-0000-4000-8000-000000000001"
UUID_B = "BBBBBBBB-0000-4000-8000-000000000002"
DEPTH = 2000


def dumps(value):
    return json.dumps(value, separators=(",", ":"), sort_keys=True, ensure_ascii=False).encode()


def nested(depth=DEPTH):
    return b"[" * depth + b"]" * depth


MOVED = {"itemMoved": {"id": "e", "commandID": "c", "at": DATE, "itemID": "w", "status": "complete"}}
PROJECT = {"id": "project.momentum", "name": "Vizaduze", "createdAt": DATE, "updatedAt": DATE, "lastOpenedAt": DATE}
BINDING = {"localProjectID": "project.local", "workspaceID": UUID_A, "serverProjectID": UUID_B,
           "workspaceName": "W", "projectName": "P", "role": "member", "lastServerSequence": 3}
RECEIPT = {"contract_version": "dovede.pending-workspace-import.v1", "destination_index": 0, "attempt_id": UUID_A,
           "client_import_id": UUID_B, "normalized_content_digest": "a" * 64, "source_fingerprint": "b" * 64,
           "destination_name": "Launch", "request_status": "submitting", "recorded_at": DATE}
DRAFT = {"itemID": "work.a", "projectID": "project.p", "isOwed": True}
ROW = {"id": UUID_A, "title": "", "bossName": "Dana"}
COMPOSER = {"projectID": "project.p", "title": "Book the band", "summary": "", "createLane": "backlog",
            "blockerKind": "decision", "blockerWho": "", "blockerWhat": "", "draftAssumptions": [ROW]}
# A version 1 log as an older build wrote it: the start converts it and replays the result.
EVENT_LOG_V1 = json.loads((ROOT.parent / "event-log" / "workspace-events-v1.json").read_text())
SETTINGS = {"dovede.apiBaseURL": "https://work.example.com", "dovede.celebrateDoneClearEnabled": False,
            "dovede.agentDoneWindow": "48h"}
EXPORT_STATE = {"isEnabled": True, "lastSuccessfullyExportedSourceEventID": "e1", "lastAttemptedSourceEventID": "e2",
                "pendingRetrySourceEventIDs": ["e2"], "lastAttemptedAt": DATE, "lastSucceededAt": DATE}

# reader: (well-formed documents, the key whose value is nested or mistyped, the value of a
# document a string field of which is spoilt)
READERS = {
    "event-log": ([{"schemaVersion": 7, "events": []}, {"schemaVersion": 7, "events": [MOVED]},
                   {"schemaVersion": 4, "events": [MOVED]}, EVENT_LOG_V1, {"schemaVersion": 1, "events": [MOVED]}],
                  "schemaVersion"),
    "catalog": ([{"schemaVersion": 1, "catalog": {"projects": [PROJECT], "activeProjectID": "project.momentum"}}],
                "schemaVersion"),
    "shared-workspace-cache": ([{"schemaVersion": 2, "bindings": []}, {"schemaVersion": 2, "bindings": [BINDING]},
                                {"schemaVersion": 1, "bindings": [BINDING]}], "schemaVersion"),
    "shared-project-event-cache": ([{"schemaVersion": 3, "latestSequence": 0, "events": []}], "schemaVersion"),
    "pending-import": ([RECEIPT], "contract_version"),
    "kept-shared-edits": ([{"schemaVersion": 1, "records": [DRAFT], "handBacks": []},
                           {"schemaVersion": 1, "records": []}], "schemaVersion"),
    "kept-inspector-drafts": ([{"schemaVersion": 1, "assumptionRows": [{"projectID": "project.p", "itemID": "work.a",
                                                                        "rows": [ROW]}], "composers": [COMPOSER]},
                               {"schemaVersion": 1, "assumptionRows": [], "composers": []}], "schemaVersion"),
    "legacy-account-lookup": ([{"owner": "ann@example.com"}, ["Ann@Example.com", {"x": [{"y": "ann@example.com"}]}]],
                              "owner"),
    "user-defaults": ([SETTINGS, {}, {**SETTINGS, "written.elsewhere": [1, {"a": None}]}], "dovede.apiBaseURL"),
    "world-model-export-state": ([EXPORT_STATE, {"isEnabled": False, "pendingRetrySourceEventIDs": []}], "isEnabled"),
}

# Readers that keep a value of any type under any key: a document whose key holds the wrong
# type is still read (the key simply reads as unset), so those damages are values for them.
READ_ANY_TYPE = {"user-defaults": {"error-wrong-type-string.json", "error-wrong-type-array.json",
                                   "error-negative-huge.json"}}


def spoilt_utf8(document):
    """The document with b'\\xff' appended to its first string value (found depth first)."""
    text = dumps(document)
    at = text.find(b'":"')
    if at < 0:
        at = text.find(b'["') - 2
    end = text.index(b'"', at + 3)
    return text[:end] + b"\xc3(" + text[end:]


def damaged(first, key):
    with_key = lambda value: dumps({**first, key: None}).replace(b'"' + key.encode() + b'":null',
                                                                    b'"' + key.encode() + b'":' + value)
    text = dumps(first)
    return {
        "error-empty.json": b"",
        "error-not-json.json": b"schemaVersion: 7\n",
        "error-nul-bytes.json": b"\x00" * 64,
        "error-top-level-array.json": b"[]",
        "error-top-level-string.json": b'"' + b"x" * 1000 + b'"',
        "error-truncated.json": text[: len(text) // 2],
        "error-trailing-garbage.json": text + b"}",
        "error-deeply-nested.json": nested(),
        "error-deeply-nested-object.json": b'{"a":' * DEPTH + b"1" + b"}" * DEPTH,
        "error-deeply-nested-key-value.json": with_key(nested()),
        "error-unclosed-nesting.json": b"[" * (DEPTH * 4),
        "error-invalid-utf8.json": spoilt_utf8(first),
        "error-lone-surrogate-escape.json": with_key(b'"\\ud800"'),
        "error-overlong-utf8.json": with_key(b'"\xc0\xaf"'),
        "error-huge-integer.json": with_key(b"9" * 400),
        "error-huge-float.json": with_key(b"1e400"),
        "error-negative-huge.json": with_key(b"-9223372036854775809"),
        "error-wrong-type-string.json": with_key(b'{"7":7}'),
        "error-wrong-type-array.json": with_key(b"[7]"),
    }


def main():
    if ROOT.exists():
        shutil.rmtree(ROOT)
    for reader, (documents, key) in READERS.items():
        folder = ROOT / reader
        folder.mkdir(parents=True)
        for index, document in enumerate(documents, start=1):
            (folder / f"value-{index}.json").write_bytes(dumps(document))
        if isinstance(documents[0], dict):
            for name, data in damaged(documents[0], key).items():
                if name in READ_ANY_TYPE.get(reader, ()):
                    name = "value-" + name.removeprefix("error-")
                (folder / name).write_bytes(data)
        else:
            for name, data in damaged({"owner": "ann@example.com"}, key).items():
                (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
