#!/usr/bin/python3
"""A peer system for the tests: an MLLP server of the python3-hl7 library on
loopback. Every message received is parsed by that library and written, one
JSON line each, to OUT (flushed before the acknowledgement goes out). When it
listens it writes its PID to OUT.ready.

--die-after N: after recording the Nth message, exit at once without
acknowledging it (a peer that crashes mid-stream).
--delay S: wait S seconds before each acknowledgement.
"""
import argparse
import asyncio
import json
import os

import hl7
from hl7.mllp import start_hl7_server


def field(message, segment, number):
    try:
        return str(message.segment(segment)(number))
    except (KeyError, IndexError):
        return ""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("port", type=int)
    parser.add_argument("out")
    parser.add_argument("--die-after", type=int, default=0)
    parser.add_argument("--delay", type=float, default=0.0)
    parser.add_argument("--encoding", default="utf-8")
    args = parser.parse_args()
    received = 0

    async def client(reader, writer):
        nonlocal received
        try:
            while not writer.is_closing():
                message = await reader.readmessage()
                received += 1
                record = {
                    "id": field(message, "MSH", 10),
                    "event": str(message.segment("MSH")(9)(1)(2)),
                    "charset": field(message, "MSH", 18),
                    "pid3": field(message, "PID", 3),
                    "pid5": field(message, "PID", 5),
                    "pid6": field(message, "PID", 6),
                    "pid7": field(message, "PID", 7),
                    "pid8": field(message, "PID", 8),
                    "pid30": field(message, "PID", 30),
                    "pv1_3": field(message, "PV1", 3),
                    "pv1_7": field(message, "PV1", 7),
                    "pv1_44": field(message, "PV1", 44),
                    "pv1_45": field(message, "PV1", 45),
                    "raw": str(message),
                }
                with open(args.out, "a", encoding="utf-8") as out:
                    out.write(json.dumps(record, ensure_ascii=False) + "\n")
                    out.flush()
                    os.fsync(out.fileno())
                if args.die_after and received >= args.die_after:
                    os._exit(3)
                if args.delay:
                    await asyncio.sleep(args.delay)
                writer.writemessage(message.create_ack())
                await writer.drain()
        except (asyncio.IncompleteReadError, ConnectionError):
            pass
        finally:
            writer.close()

    async def serve():
        server = await start_hl7_server(client, "127.0.0.1", args.port, encoding=args.encoding)
        with open(args.out + ".ready", "w") as ready:
            ready.write(str(os.getpid()))
        async with server:
            await server.serve_forever()

    asyncio.run(serve())


if __name__ == "__main__":
    main()
