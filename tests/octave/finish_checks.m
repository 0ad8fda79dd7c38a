function finish_checks(name)
  % Ends a check script: exit status 1 when any check failed.
  global failures
  if isempty(failures)
    failures = 0;
  end
  printf('%s: %d failed\n', name, failures);
  clear functions
  exit(failures > 0);
end
