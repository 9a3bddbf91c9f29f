#!/usr/bin/python3
"""Presigns S3 requests with python3-botocore at a fixed clock, for comparison
with our own presigner.

Usage: botocore_presign.py JSON
JSON: a list of {"operation": "put_object"|"delete_object"|"get_object",
"endpoint", "bucket", "key", "region", "accessKeyId", "secretAccessKey",
"timestamp": "YYYYMMDDTHHMMSSZ", "expires"}. Prints the list of URLs as JSON.
"""

import datetime
import json
import sys
import types

import botocore.auth
import botocore.session
from botocore.config import Config


def presign(case):
    fixed = datetime.datetime.strptime(case["timestamp"], "%Y%m%dT%H%M%SZ")

    class FixedClock(datetime.datetime):
        @classmethod
        def utcnow(cls):
            return fixed

    botocore.auth.datetime = types.SimpleNamespace(datetime=FixedClock)
    client = botocore.session.get_session().create_client(
        "s3",
        region_name=case["region"],
        endpoint_url=case["endpoint"],
        aws_access_key_id=case["accessKeyId"],
        aws_secret_access_key=case["secretAccessKey"],
        config=Config(signature_version="s3v4", s3={"addressing_style": "path"}),
    )
    return client.generate_presigned_url(
        case["operation"],
        Params={"Bucket": case["bucket"], "Key": case["key"]},
        ExpiresIn=case["expires"],
    )


if __name__ == "__main__":
    print(json.dumps([presign(case) for case in json.loads(sys.argv[1])]))
