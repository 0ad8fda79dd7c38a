function check_nan(what, got, rows, columns)
  % Fails the script unless got is a rows x columns array of NaN.
  global failures
  if isempty(failures)
    failures = 0;
  end
  if ~(isequal(size(got), [rows columns]) && all(isnan(got(:))))
    failures = failures + 1;
    printf('FAIL %s\n', what);
    disp(got);
  end
end
